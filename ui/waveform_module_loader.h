#pragma once

#include <QStringList>

#include "ui/waveform_entry.h"

// Makes windows from the waveform module, loaded the first time one is asked
// for: from the private library folder of an installed program, else from the
// program's own folder (a build tree).
WaveformDisplayFactory waveform_module_factory();
// The same from the first of `paths` that exists. A module that is missing,
// damaged or lacks the entry point is told in the error, file and reason.
WaveformDisplayFactory waveform_module_factory(const QStringList& paths);
