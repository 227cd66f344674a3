#include "ui/waveform_axis_ticks.h"

#include <cmath>

QList<double> axis_ticks(double min, double max, int wanted) {
    QList<double> ticks;
    if (!(max > min) || !std::isfinite(max - min)) return ticks;
    const double rough = (max - min) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // Ticks as whole multiples of the step, so that 0 is exact and no
    // rounding error piles up from one tick to the next.
    const double slack = step * 1e-9;
    for (double k = std::ceil((min - slack) / step); k * step <= max + slack; ++k)
        ticks.append(k * step);
    return ticks;
}
