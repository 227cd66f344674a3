#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "ui/waveform_calculation.h"

class QLineEdit;
class QPoint;
class TfPIK;
class WaveformWindow;

// The ways into the waveform window from the main window: F2 anywhere in it
// and an entry in the context menus of the two result boxes. It remembers the
// last press of Calculate, so that a window opened later shows it, and passes
// every later one on to an open window.
class WaveformEntry : public QObject {
    Q_OBJECT

  public:
    explicit WaveformEntry(TfPIK& window);

    // Opens the window, or raises it when it is open already.
    void open();

  private:
    void addMenuEntry(QLineEdit* box);
    void showMenu(QLineEdit* box, const QPoint& at);
    void calculated(const pik::TPulseParams& params, bool capacitor, const pik::TPeak& peak,
                    const QString& I0, const QString& Tmax);
    void checkFailed(const QString& message);
    void showLast();

    TfPIK& window_;
    // The window is the main window's child, so that it closes with it and
    // is not counted as a window of its own when the program ends.
    QPointer<WaveformWindow> waveform_;
    std::optional<WaveformCalculation> lastCalculation_;
    QString lastCheckMessage_;  // set when the last press failed a check
};

// Installs the entries on `window`; the entry object is the window's child.
WaveformEntry* install_waveform_entry(TfPIK& window);

// The text of the menu entry that opens the window.
QString waveform_menu_text();
