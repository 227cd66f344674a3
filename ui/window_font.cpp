#include "ui/window_font.h"

#include <QFontMetrics>

namespace {
constexpr int kReferenceTextHeight = 13;
}

QFont window_font() {
    QFont font(QStringLiteral("DejaVu Sans Condensed"), 8);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

double layout_scale(const QFont& font) {
    return double(QFontMetrics(font).height()) / kReferenceTextHeight;
}
