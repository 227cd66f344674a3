// Compares two drawings of the waveform chart, as the scripts that drive the
// real program need: the same size, and the curve's pixels of each within
// two pixels of the other's. Prints what it measured; status 0 if they match.
//
// usage: pik_picture_match A.png B.png
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "curve_pixels.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s A.png B.png\n", argv[0]);
        return 2;
    }
    const QImage a(QString::fromLocal8Bit(argv[1])), b(QString::fromLocal8Bit(argv[2]));
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", a.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    const double ab = curve_matched(a, b, 2), ba = curve_matched(b, a, 2);
    std::printf("sizes %dx%d and %dx%d, curve matched %.3f and %.3f\n", a.width(), a.height(),
                b.width(), b.height(), ab, ba);
    return a.size() == b.size() && ab > 0.95 && ba > 0.95 ? 0 : 1;
}
