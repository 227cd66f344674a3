#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/waveform_display.h"

class QLineEdit;
class QPoint;
class TfPIK;

// Makes a waveform window whose numbers are written with `separator`, or
// returns null and says why in `error`.
using WaveformDisplayFactory =
    std::function<std::unique_ptr<WaveformDisplay>(const std::string& separator, QString& error)>;

// The ways into the waveform window from the main window: F2 anywhere in it
// and an entry in the context menus of the two result boxes. It remembers the
// last press of Calculate, so that a window opened later shows it, and passes
// every later one on to an open window.
class WaveformEntry : public QObject {
    Q_OBJECT

  public:
    WaveformEntry(TfPIK& window, WaveformDisplayFactory factory);

    // Opens the window, or raises it when it is open already.
    void open();

  private:
    void addMenuEntry(QLineEdit* box);
    void showMenu(QLineEdit* box, const QPoint& at);
    void calculated(const pik::TPulseParams& params, bool capacitor, const pik::TPeak& peak,
                    const QString& I0, const QString& Tmax);
    void checkFailed(const QString& message);
    void cleared();
    void showLast();
    QList<QPair<QString, QString>> typedInputs() const;

    TfPIK& window_;
    WaveformDisplayFactory factory_;
    // The window is the main window's child, so that it closes with it and
    // does not keep the program running; Qt deletes it, the guard follows.
    QPointer<QWidget> widget_;
    WaveformDisplay* display_ = nullptr;
    std::optional<WaveformCalculation> lastCalculation_;
    QString lastCheckMessage_;  // set when the last press failed a check
};

// Installs the entries on `window`; the entry object is the window's child.
// The first form loads the waveform module when the window is first opened.
WaveformEntry* install_waveform_entry(TfPIK& window);
WaveformEntry* install_waveform_entry(TfPIK& window, WaveformDisplayFactory factory);

// The text of the menu entry that opens the window.
QString waveform_menu_text();
// The result boxes' tool tip, which names the key that opens the window.
QString waveform_tool_tip();
