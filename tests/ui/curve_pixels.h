#pragma once

#include <QImage>

// The curve's pixels: the blue of Qt Charts' first series, blended into the
// white ground by antialiasing.
bool curve_pixel(QRgb pixel);

// The share of `a`'s curve pixels that have a curve pixel of `b` within
// `reach` pixels in either direction; 0 when `a` holds none.
double curve_matched(const QImage& a, const QImage& b, int reach);
