// The entry point the main window looks up when it loads this module.
#include <QtGlobal>

#include "ui/waveform_display.h"
#include "ui/waveform_window.h"

extern "C" Q_DECL_EXPORT WaveformDisplay* pik_create_waveform_display(const char* separator) {
    return new WaveformWindow(separator);
}
