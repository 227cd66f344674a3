#include "ui/polyline_clip.h"

#include <optional>
#include <utility>

namespace {

// Liang-Barsky clipping of one segment (Foley, van Dam et al., Computer
// Graphics: Principles and Practice, 2nd ed., section 3.12.4): the part of
// a-b inside the box, or none. QLineF offers no clipping against a rectangle.
std::optional<std::pair<QPointF, QPointF>> clip_segment(QPointF a, QPointF b, const QRectF& box) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double enter = 0, leave = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt;  // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > leave) return std::nullopt;
            if (t > enter) enter = t;
        } else {
            if (t < enter) return std::nullopt;
            if (t < leave) leave = t;
        }
    }
    const QPointF from = enter > 0 ? QPointF(a.x() + enter * dx, a.y() + enter * dy) : a;
    const QPointF to = leave < 1 ? QPointF(a.x() + leave * dx, a.y() + leave * dy) : b;
    return std::pair{from, to};
}

}  // namespace

QList<QList<QPointF>> clip_polyline(const QList<QPointF>& points, const QRectF& box) {
    QList<QList<QPointF>> parts;
    if (points.size() == 1) {
        if (box.contains(points.first())) parts.append({points.first()});
        return parts;
    }
    bool open = false;  // whether the last part still runs on
    for (qsizetype k = 1; k < points.size(); ++k) {
        const auto segment = clip_segment(points[k - 1], points[k], box);
        if (!segment) {
            open = false;
            continue;
        }
        if (!open || parts.last().last() != segment->first) parts.append({segment->first});
        parts.last().append(segment->second);
        // The part goes on only if the segment ended inside, at its own end point.
        open = segment->second == points[k];
    }
    return parts;
}
