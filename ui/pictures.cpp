#include "ui/pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>

namespace {

// Drawn without antialiasing: the picture keeps a handful of colours and so
// converts to 256 colours exactly, with no dithering of the grey ground.
QImage main_icon_argb() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);

    const QColor wire(0, 0, 64);
    p.setPen(QPen(wire, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Wires from the source's top and bottom round to the two ends of the load.
    p.drawPolyline(QPolygon({{8, 9}, {8, 3}, {26, 3}, {26, 7}}));
    p.drawPolyline(QPolygon({{8, 23}, {8, 28}, {26, 28}, {26, 25}}));

    // The load: a zig-zag resistor standing upright.
    QPolygon zigzag{{26, 7}};
    for (int i = 0; i < 6; ++i) zigzag << QPoint(i % 2 == 0 ? 29 : 23, 9 + 3 * i);
    zigzag << QPoint(26, 25);
    p.drawPolyline(zigzag);

    // The source: a circle holding one period of a sine wave.
    p.setPen(QPen(wire, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(8, 16), 6, 6);
    p.setPen(QPen(QColor(0, 128, 0), 1));
    QPolygon sine;
    for (int x = 4; x <= 12; ++x) sine << QPoint(x, 16 - qRound(4 * std::sin((x - 4) * M_PI / 4)));
    p.drawPolyline(sine);

    // The bolt between source and load.
    p.setPen(QPen(QColor(128, 48, 0), 1));
    p.setBrush(QColor(255, 140, 0));
    p.drawPolygon(QPolygon({{18, 6}, {14, 17}, {17, 17}, {15, 26}, {21, 14}, {18, 14}, {21, 6}}));
    return image;
}

QImage door() {
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor outline(0, 0, 0);
    // The doorway with the light beyond it.
    p.setPen(outline);
    p.setBrush(QColor(255, 255, 160));
    p.drawRect(5, 1, 10, 15);
    // The door leaf swung open towards the viewer, hinged on the left post.
    p.setBrush(QColor(128, 64, 0));
    p.drawPolygon(QPolygon({{5, 1}, {10, 3}, {10, 17}, {5, 16}}));
    p.setPen(QColor(255, 255, 0));
    p.drawPoint(9, 10);
    // The floor line the door stands on.
    p.setPen(outline);
    p.drawLine(1, 16, 16, 16);
    return image;
}

// The disabled look of a picture: its dark strokes pressed into the button
// face, drawn in the shadow grey over a white copy one pixel down and right;
// its light areas vanish.
QImage greyed(const QImage& picture) {
    QImage result(picture.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const QRgb shadow = qRgb(128, 128, 128);
    const QRgb highlight = qRgb(255, 255, 255);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) < 128 || qGray(pixel) >= 128) continue;
            // Raster order lets a later dark pixel cover the highlight again.
            if (x + 1 < result.width() && y + 1 < result.height())
                result.setPixel(x + 1, y + 1, highlight);
            result.setPixel(x, y, shadow);
        }
    }
    return result;
}

}  // namespace

QImage main_icon() { return main_icon_argb().convertToFormat(QImage::Format_Indexed8); }

QIcon close_icon() {
    const QImage picture = door();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(greyed(picture)), QIcon::Disabled);
    return icon;
}
