#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/analysis.h"
#include "ui/waveform_display.h"
#include "ui/waveform_info.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class WaveformChart;

// What the save dialog asks, and what the user chose.
struct SaveQuestion {
    QString title;
    QString folder;
    QString name;         // the proposed file name
    QStringList filters;  // "Рисунок PNG (*.png)", ...; the first is chosen
};
struct SaveAnswer {
    QString path;
    int filter = 0;  // index into the question's filters
};
// Asks for a file to save into; no answer when the user cancelled.
using SavePathAsker = std::function<std::optional<SaveAnswer>(QWidget*, const SaveQuestion&)>;

// The window "Форма импульса тока": the last calculation's current against
// time, its figures beside it, and the saving of the picture, the samples and
// a report.
class WaveformWindow : public QWidget, public WaveformDisplay {
  public:
    explicit WaveformWindow(std::string separator, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void showCalculation(const WaveformCalculation& calculation) override;
    void showCheckFailed(const QString& message) override;
    void showNothingYet() override;
    void placeBeside(QWidget& mainWindow) override;

    // Save to `path` without asking; a failure is told in a message box.
    // The picture is SVG for a name ending in .svg, else PNG; `withFigures`
    // draws the figures beside the chart (PNG only).
    bool savePicture(const QString& path, bool withFigures = false);
    bool saveSamples(const QString& path);
    bool saveReport(const QString& path);

    // The picture of the chart as it shows it, at the screen's pixel ratio.
    QImage chartImage() const;

    // Replaces the file dialog, for tests.
    void setSavePathAsker(SavePathAsker asker) { askPath_ = std::move(asker); }
    // The save entries as their buttons run them: the dialog, the suffix,
    // the overwrite question, the save.
    void askAndSavePicture();
    void askAndSaveSamples();
    void askAndSaveReport();

    // The figures below the chart rather than beside it.
    void setFiguresBelow(bool below);
    bool figuresBelow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showNothing(const QString& why);
    bool reportSave(const QString& path, const QString& error);
    // The dialog, then the name's suffix and the overwrite question; an
    // empty path when nothing is to be saved. `filter` is the chosen type.
    QString askPath(const SaveQuestion& question, const QStringList& suffixes, int* filter);
    bool confirmOverwrite(const QString& path);
    void drawChart(QPainter& painter, const QRectF& target) const;
    void rememberPlace();

    const std::string separator_;
    QLabel* status_;
    WaveformChart* chart_;
    WaveformInfo* info_;
    QBoxLayout* middle_;
    QBoxLayout *buttons_, *saveButtons_;
    QPushButton *fullView_, *savePicture_, *saveSamples_, *saveReport_;
    std::vector<pik::WaveformPoint> waveform_;
    QList<InfoLine> lines_;
    std::optional<WaveformCalculation> calculation_;
    SavePathAsker askPath_;
};

// The window's title.
QString waveform_window_title();
