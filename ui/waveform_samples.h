#pragma once

#include <QList>
#include <QPointF>
#include <vector>

#include "calc/analysis.h"

// The grid samples as the chart draws them: time in ms, current in A.
QList<QPointF> chart_points(const std::vector<pik::WaveformPoint>& waveform);

// Whether the chart, which draws in double precision, can show the pulse:
// the current's largest magnitude and the span in ms lie well inside the
// range of double (an extended-precision pulse may peak at 1e350 A in 1e-349 s).
bool chart_can_draw(const std::vector<pik::WaveformPoint>& waveform);

// Where the full view of a pulse ends, in ms: the first grid time after which
// the current stays below 1 % of its largest magnitude, or the last grid time
// if it never settles. Oscillatory discharges swing below zero, so magnitudes
// count.
double settled_end_ms(const std::vector<pik::WaveformPoint>& waveform);
