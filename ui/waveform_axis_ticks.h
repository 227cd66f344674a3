#pragma once

#include <QList>

// Round tick values for an axis from `min` to `max`: multiples of 1, 2 or 5
// times a power of ten, about `wanted` of them, all within the range.
QList<double> axis_ticks(double min, double max, int wanted = 6);
