/*
 * Picks out the curve's pixels by colour and measures how much of one image's curve lies near the
 * other's.
 */
#include "curve_pixels.h"

bool curve_pixel(QRgb p) {
    // The differences keep the white ground out: its blue is 255, but exceeds red and green by 0.
    return qBlue(p) > 150 && qBlue(p) - qRed(p) > 60 && qBlue(p) - qGreen(p) > 20;
}

double curve_matched(const QImage& a, const QImage& b, int reach) {
    int found = 0, all = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!curve_pixel(a.pixel(x, y))) continue;
            ++all;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    // The bounds come first, as the search square can reach past b's edges.
                    near = b.rect().contains(q) && curve_pixel(b.pixel(q));
                }
            found += near;
        }
    return all == 0 ? 0 : double(found) / all;
}
