#include "ui/scaled_layout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "ui/pictures.h"

namespace {

// Room kept between a label's text and its group's right and bottom frame.
constexpr int kFrameRoom = 4;

// The scale at which a `drawn` length holds `fixed` pixels that do not scale
// and `scaling` drawn pixels that do; rounding to the nearest pixel then
// leaves at least the `fixed` pixels.
double scaleToHold(double fixed, int drawn, int scaling = 0) {
    return drawn > scaling ? fixed / double(drawn - scaling) : 1.0;
}

// A push button's caption and picture between its frame and margins; the
// picture grows with the places, the caption keeps the font's size.
double pushButtonScale(const QPushButton& button, int drawnWidth) {
    const QStyle& style = *button.style();
    const int sides = 2 * (style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                           style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button));
    const int caption = button.fontMetrics().horizontalAdvance(button.text());
    if (button.icon().isNull()) return scaleToHold(sides + caption, drawnWidth);
    constexpr int kPictureGap = 4;
    return scaleToHold(sides + caption + kPictureGap, drawnWidth, kClosePictureSide);
}

}  // namespace

int scaled(int drawn, double scale) { return qRound(drawn * scale); }

void ScaledLayout::place(QWidget* control, QRect drawn) {
    items_.push_back({control, drawn, false});
}

void ScaledLayout::placeLabel(QLabel* label, QPoint drawn) {
    items_.push_back({label, QRect(drawn, QSize()), true});
}

const ScaledLayout::Item* ScaledLayout::find(const QWidget* control) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [control](const Item& item) { return item.control == control; });
    return it == items_.end() ? nullptr : &*it;
}

double ScaledLayout::scaleToFit(const Item& item) const {
    QWidget& control = *item.control;
    if (item.sizedToText) {
        const Item* parent = find(control.parentWidget());
        if (!parent) return 1.0;
        const QSize text = control.sizeHint();
        return std::max(
            scaleToHold(text.width(), parent->drawn.width() - kFrameRoom - item.drawn.x()),
            scaleToHold(text.height(), parent->drawn.height() - kFrameRoom - item.drawn.y()));
    }
    if (auto* push = qobject_cast<QPushButton*>(&control))
        return pushButtonScale(*push, item.drawn.width());
    // A radio button's circle and caption, or a group's caption on its frame.
    if (qobject_cast<QRadioButton*>(&control) || qobject_cast<QCheckBox*>(&control))
        return scaleToHold(control.sizeHint().width(), item.drawn.width());
    if (qobject_cast<QGroupBox*>(&control))
        return scaleToHold(control.minimumSizeHint().width(), item.drawn.width());
    return 1.0;  // an edit box scrolls its text
}

double ScaledLayout::scaleFor(double textScale) const {
    double scale = textScale;
    for (const Item& item : items_) scale = std::max(scale, scaleToFit(item));
    return scale;
}

void ScaledLayout::apply(double scale) const {
    for (const Item& item : items_) {
        const QPoint place(scaled(item.drawn.x(), scale), scaled(item.drawn.y(), scale));
        if (item.sizedToText) {
            item.control->move(place);
            item.control->adjustSize();
        } else {
            item.control->setGeometry(QRect(place, QSize(scaled(item.drawn.width(), scale),
                                                         scaled(item.drawn.height(), scale))));
        }
    }
}
