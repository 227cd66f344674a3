#include "ui/waveform_samples.h"

#include <cmath>

namespace {
constexpr long double kMsPerSecond = 1000.0L;
constexpr long double kSettledFraction = 0.01L;
}  // namespace

QList<QPointF> chart_points(const std::vector<pik::WaveformPoint>& waveform) {
    QList<QPointF> points;
    points.reserve(qsizetype(waveform.size()));
    for (const pik::WaveformPoint& p : waveform)
        points.append(QPointF(double(p.t * kMsPerSecond), double(p.i)));
    return points;
}

double settled_end_ms(const std::vector<pik::WaveformPoint>& waveform) {
    if (waveform.empty()) return 0;
    long double largest = 0;
    for (const pik::WaveformPoint& p : waveform) largest = std::fmax(largest, std::fabs(p.i));
    const long double threshold = kSettledFraction * largest;
    std::size_t last = waveform.size() - 1;
    std::size_t lastAbove = 0;
    for (std::size_t k = 0; k < waveform.size(); ++k)
        if (std::fabs(waveform[k].i) >= threshold) lastAbove = k;
    const std::size_t end = largest > 0 ? std::min(lastAbove + 1, last) : last;
    return double(waveform[end].t * kMsPerSecond);
}
