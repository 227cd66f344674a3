/*
 * Keeps a radio button's circle visible against the window: if none of the palette roles in the
 * list contrasts enough with the ground, all of them get one stronger colour.
 */
#include "ui/radio_ring_colours.h"

#include <QPalette>
#include <QRadioButton>
#include <algorithm>

#include "ui/info_group_colours.h"

namespace {

constexpr double kControlOutline = 3.0;

constexpr QPalette::ColorRole kRingRoles[] = {QPalette::Dark, QPalette::Shadow, QPalette::Light,
                                              QPalette::Midlight};

}  // namespace

void colour_radio_ring(QRadioButton* radio, const QPalette& window) {
    const QColor ground = window.color(QPalette::Window);
    // The circle is seen by its strongest arc against the window.
    double strongest = 0;
    for (QPalette::ColorRole role : kRingRoles)
        strongest = std::max(strongest, contrast_ratio(window.color(role), ground));
    if (strongest >= kControlOutline) {
        // A default palette sets no role itself, so this also undoes the override of an earlier
        // call.
        radio->setPalette(QPalette());
        return;
    }
    QColor ring = window.color(QPalette::WindowText);
    // The window's text colour is preferred. If it is too faint as well, the better of white and
    // black is taken: on a white ground they give 1 and 21, so black wins.
    if (contrast_ratio(ring, ground) < kControlOutline)
        ring = contrast_ratio(Qt::white, ground) > contrast_ratio(Qt::black, ground) ? Qt::white
                                                                                     : Qt::black;
    QPalette palette;
    for (QPalette::ColorRole role : kRingRoles) palette.setColor(role, ring);
    radio->setPalette(palette);
}
