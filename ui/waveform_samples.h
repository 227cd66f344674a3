#pragma once

#include <QList>
#include <QPointF>
#include <vector>

#include "calc/analysis.h"

// The grid samples as the chart draws them: time in ms, current in A.
QList<QPointF> chart_points(const std::vector<pik::WaveformPoint>& waveform);

// Where the full view of a pulse ends, in ms: the first grid time after which
// the current stays below 1 % of its largest magnitude, or the last grid time
// if it never settles. Oscillatory discharges swing below zero, so magnitudes
// count.
double settled_end_ms(const std::vector<pik::WaveformPoint>& waveform);
