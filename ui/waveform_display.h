#pragma once

#include <QString>

#include "ui/waveform_calculation.h"

class QWidget;

// The waveform window as the main window sees it. The window lives in a
// module of its own, loaded when it is first opened, so that the main window
// starts without the chart library; this interface is all the two share.
class WaveformDisplay {
  public:
    virtual ~WaveformDisplay() = default;
    // The top-level window itself.
    virtual QWidget* widget() = 0;
    virtual void showCalculation(const WaveformCalculation& calculation) = 0;
    // A failed range check: the curve goes, the check's message stays.
    virtual void showCheckFailed(const QString& message) = 0;
    // The boxes were cleared: nothing to show, as before the first Calculate.
    virtual void showNothingYet() = 0;
    // Before the first showing: a place beside `mainWindow`, or the one the
    // window had when it was last closed.
    virtual void placeBeside(QWidget& mainWindow) = 0;
};

// The module's one entry point: a new window whose numbers are written with
// `separator`. The caller owns it.
extern "C" {
using CreateWaveformDisplay = WaveformDisplay* (*)(const char* separator);
}
inline constexpr char kCreateWaveformDisplay[] = "pik_create_waveform_display";
