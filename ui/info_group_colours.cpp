#include "ui/info_group_colours.h"

#include <QGroupBox>
#include <QPalette>
#include <cmath>

namespace {

constexpr double kReadable = 4.5;
// The button face of the light palettes that the group's colours were chosen on.
const QColor kLightFace(240, 240, 240);

// Relative luminance of an sRGB colour, WCAG 2.1 section 1.4.3.
double luminance(QColor colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

}  // namespace

double contrast_ratio(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void colour_information_group(QGroupBox* group, QColor caption, const QPalette& window) {
    const QColor ground = window.color(QPalette::Window);
    const bool ownGround = contrast_ratio(caption, ground) < kReadable ||
                           contrast_ratio(Qt::black, ground) < kReadable;
    // Everything but the caption follows the window unless the group needs
    // a ground of its own; then its frame lines come from the light palette.
    QPalette palette = ownGround ? QPalette(kLightFace) : QPalette();
    palette.setColor(QPalette::WindowText, caption);
    group->setPalette(palette);
    group->setAutoFillBackground(ownGround);
}
