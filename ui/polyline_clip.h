#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// The parts of the polyline through `points` that lie inside `box` (edges
// included), each a polyline of its own, cut where the line crosses the box's
// edges. The chart draws its curve to its plot area by clipping the painter;
// Qt's SVG writer drops clipping, so a picture meant for other programs is
// given only the visible parts.
QList<QList<QPointF>> clip_polyline(const QList<QPointF>& points, const QRectF& box);
