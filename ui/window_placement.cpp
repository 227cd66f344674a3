#include "ui/window_placement.h"

#include <algorithm>

namespace {

// `wanted` moved as little as keeps `wanted`..`wanted + length` inside
// `low`..`high`, or `low` when it cannot be.
int inside(int wanted, int length, int low, int high) {
    return std::max(low, std::min(wanted, high - length + 1));
}

}  // namespace

Placement place_beside(const QRect& main, const QRect& screen, QSize besideSize, QSize belowSize) {
    const int top = inside(main.top(), besideSize.height(), screen.top(), screen.bottom());
    const bool tallEnough = besideSize.height() <= screen.height();
    const int roomRight = screen.right() - main.right();
    const int roomLeft = main.left() - screen.left();
    if (tallEnough && roomRight >= besideSize.width()) return {{main.right() + 1, top}, true, true};
    if (tallEnough && roomLeft >= besideSize.width())
        return {{main.left() - besideSize.width(), top}, true, true};
    const int roomBelow = screen.bottom() - main.bottom();
    const int left = inside(main.left(), belowSize.width(), screen.left(), screen.right());
    if (belowSize.width() <= screen.width() && roomBelow >= belowSize.height())
        return {{left, main.bottom() + 1}, false, true};
    // Nothing fits: at the screen's left edge, over the main window's left
    // half, its inputs, rather than its right half, where the results, the
    // status line and the buttons are.
    return {{screen.left(), inside(main.top(), belowSize.height(), screen.top(), screen.bottom())},
            false,
            false};
}
