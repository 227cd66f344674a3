#pragma once

#include "ui/waveform_entry.h"

// Makes windows from the waveform module, loaded the first time one is asked
// for: from the private library folder of an installed program, else from the
// program's own folder (a build tree).
WaveformDisplayFactory waveform_module_factory();
