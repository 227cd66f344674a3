/*
 * Turns computed pulse samples into what a chart needs: points in double precision, a verdict on
 * whether they can be drawn, and the time where the full view should end. Magnitudes are compared
 * in long double, before anything is narrowed.
 */
#include "ui/waveform_samples.h"

#include <cmath>

namespace {
constexpr long double kMsPerSecond = 1000.0L;
constexpr long double kSettledFraction = 0.01L;
// Well inside double's range, so that the chart's scaling and margins stay finite and exact enough.
constexpr long double kSmallestDrawn = 1e-200L, kLargestDrawn = 1e200L;

bool drawable(long double magnitude) {
    return magnitude >= kSmallestDrawn && magnitude <= kLargestDrawn;
}

long double largest_magnitude(const std::vector<pik::WaveformPoint>& waveform) {
    long double largest = 0;
    for (const pik::WaveformPoint& p : waveform) largest = std::fmax(largest, std::fabs(p.i));
    return largest;
}

}  // namespace

QList<QPointF> chart_points(const std::vector<pik::WaveformPoint>& waveform) {
    QList<QPointF> points;
    points.reserve(qsizetype(waveform.size()));
    for (const pik::WaveformPoint& p : waveform)
        points.append(QPointF(double(p.t * kMsPerSecond), double(p.i)));
    return points;
}

bool chart_can_draw(const std::vector<pik::WaveformPoint>& waveform) {
    // A single sample makes no line. A current of zero throughout is accepted as a flat line, but
    // a time span of zero is not.
    if (waveform.size() < 2) return false;
    const long double largest = largest_magnitude(waveform);
    return (largest == 0 || drawable(largest)) && drawable(waveform.back().t * kMsPerSecond);
}

double settled_end_ms(const std::vector<pik::WaveformPoint>& waveform) {
    if (waveform.empty()) return 0;
    const long double largest = largest_magnitude(waveform);
    // With currents 0, 100, 50, -2, 0.5, 0.1 the threshold is 1, the last sample reaching it is
    // the -2 at index 3, and the view ends at index 4. If the last sample still reaches it,
    // std::min keeps the index in range; an all-zero pulse shows its whole span.
    const long double threshold = kSettledFraction * largest;
    std::size_t last = waveform.size() - 1;
    std::size_t lastAbove = 0;
    for (std::size_t k = 0; k < waveform.size(); ++k)
        if (std::fabs(waveform[k].i) >= threshold) lastAbove = k;
    const std::size_t end = largest > 0 ? std::min(lastAbove + 1, last) : last;
    return double(waveform[end].t * kMsPerSecond);
}
