#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "calc/analysis.h"
#include "ui/waveform_display.h"

class QLabel;
class QPushButton;
class WaveformChart;
class WaveformInfo;

// The window "Форма импульса тока": the last calculation's current against
// time, its figures beside it, and the saving of the picture and the samples.
class WaveformWindow : public QWidget, public WaveformDisplay {
  public:
    explicit WaveformWindow(std::string separator, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void showCalculation(const WaveformCalculation& calculation) override;
    void showCheckFailed(const QString& message) override;

    // Save to `path` without asking; a failure is told in a message box.
    // The picture is SVG for a name ending in .svg, else PNG.
    bool savePicture(const QString& path);
    bool saveSamples(const QString& path);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showNothing(const QString& why);
    void askAndSavePicture();
    void askAndSaveSamples();
    bool reportSave(const QString& path, const QString& error);

    const std::string separator_;
    QLabel* status_;
    WaveformChart* chart_;
    WaveformInfo* info_;
    QPushButton *fullView_, *savePicture_, *saveSamples_;
    std::vector<pik::WaveformPoint> waveform_;
};

// The window's title.
QString waveform_window_title();
