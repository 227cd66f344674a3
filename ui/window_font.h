#pragma once

#include <QFont>

// The layout is drawn for an 8-point window font whose text is 13 px high.
// DejaVu Sans Condensed has that height at 96 dpi; fully hinted, its glyphs
// snap to whole pixels like the bitmap face the layout was drawn with, and
// its texts come out as wide, so every label keeps its room.
QFont window_font();

// The factor by which every place and size is scaled: the text height of
// `font` on this screen over the 13 px the layout was drawn for.
double layout_scale(const QFont& font);
