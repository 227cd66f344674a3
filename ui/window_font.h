#pragma once

#include <QFont>

// The window font: 8 points of the first sans-serif face installed of DejaVu
// Sans Condensed, DejaVu Sans, Liberation Sans and Noto Sans, else of the
// system's default sans-serif face; never a monospace face, which fontconfig
// may offer for "sans-serif" when only a few fonts are installed.
//
// The layout is drawn for text 13 px high. DejaVu Sans Condensed has that
// height at 96 dpi; fully hinted, its glyphs snap to whole pixels like the
// bitmap face the layout was drawn with, and its texts come out as wide, so
// every label keeps its room.
QFont window_font();

// The factor by which every place and size is scaled at least: the text
// height of `font` on this screen over the 13 px the layout was drawn for.
double layout_scale(const QFont& font);
