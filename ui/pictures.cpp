#include "ui/pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIconSide = kMainIconSide;

// A painter on `image` in the picture's own units, `side` of them across.
// At its own size a picture is drawn without antialiasing, pixel for pixel
// as designed; at any other (a screen's device pixel ratio) the same shapes
// are drawn smooth, so that they come out finer instead of in blocks.
void drawIn(QPainter& p, const QImage& image, int side) {
    const double scale = double(image.width()) / side;
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, image.width() != side);
}

// Without antialiasing the picture keeps a handful of colours and so
// converts to 256 colours exactly, with no dithering of the grey ground.
QImage main_icon_argb(int pixels) {
    QImage image(pixels, pixels, QImage::Format_RGB32);
    QPainter p(&image);
    drawIn(p, image, kIconSide);
    draw_main_icon(p);
    return image;
}

QImage door(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawIn(p, image, kClosePictureSide);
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
// face, drawn in the shadow grey over a white copy one design pixel (`step`
// screen pixels) down and right; its light areas vanish.
QImage greyed(const QImage& picture, int step) {
    QImage result(picture.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    const QRgb shadow = qRgb(128, 128, 128);
    const QRgb highlight = qRgb(255, 255, 255);
    // Two passes: every highlight first, so that the shadow covers it again.
    for (const bool shadows : {false, true}) {
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) < 128 || qGray(pixel) >= 128) continue;
                if (shadows)
                    result.setPixel(x, y, shadow);
                else if (x + step < result.width() && y + step < result.height())
                    result.setPixel(x + step, y + step, highlight);
            }
        }
    }
    return result;
}

// An icon that draws its picture at whatever size and device pixel ratio it
// is asked for, instead of blowing up one bitmap.
class DrawnIcon : public QIconEngine {
  public:
    using Picture = QImage (*)(int pixels);
    DrawnIcon(Picture picture, int side) : picture_(picture), side_(side) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in screen pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const int pixels = std::max(1, std::min(size.width(), size.height()));
        const QImage image = picture_(pixels);
        QPixmap result = QPixmap::fromImage(
            mode == QIcon::Disabled ? greyed(image, std::max(1, pixels / side_)) : image);
        result.setDevicePixelRatio(scale);
        return result;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    QIconEngine* clone() const override { return new DrawnIcon(*this); }

  private:
    Picture picture_;
    int side_;
};

}  // namespace

void draw_main_icon(QPainter& p) {
    p.fillRect(QRect(0, 0, kIconSide, kIconSide), QColor(192, 192, 192));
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
}

QImage main_icon() { return main_icon_argb(kIconSide).convertToFormat(QImage::Format_Indexed8); }

QIcon main_window_icon() { return QIcon(new DrawnIcon(&main_icon_argb, kIconSide)); }

QIcon close_icon() { return QIcon(new DrawnIcon(&door, kClosePictureSide)); }
