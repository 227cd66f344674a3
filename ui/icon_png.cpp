// Writes the program's icon for installation into the icon theme: a PNG of
// SIDE pixels (32 by default, the picture as designed), or an SVG.
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

#include "ui/pictures.h"

namespace {

bool write_svg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kMainIconSide, kMainIconSide));
    svg.setViewBox(QRect(0, 0, kMainIconSide, kMainIconSide));
    svg.setTitle(QStringLiteral("PIK"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    draw_main_icon(painter);
    return painter.end();
}

bool write_png(const QString& path, int side) {
    if (side == kMainIconSide) return main_icon().save(path, "PNG");
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(side) / kMainIconSide, double(side) / kMainIconSide);
    draw_main_icon(painter);
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SIDE] | OUTPUT.svg\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (path.endsWith(QLatin1String(".svg"))) {
        // The SVG writer measures text with a font database, which needs an
        // application object; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int count = 1;
        const QGuiApplication application(count, argv);
        return write_svg(path) ? 0 : 1;
    }
    const int side = argc == 3 ? std::atoi(argv[2]) : kMainIconSide;
    if (side <= 0) return 2;
    return write_png(path, side) ? 0 : 1;
}
