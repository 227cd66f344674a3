#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a second window goes so that it covers none of the main window.
struct Placement {
    QPoint topLeft;       // of the frame
    bool beside = false;  // right or left of the main window, rather than below
    bool fits = false;    // wholly on the screen without covering the main window
};

// `main` is the main window's frame, `screen` the screen's available area;
// `besideSize` and `belowSize` the frame sizes the window needs laid out to go
// beside the main window and to go below it. Right of the main window where
// the screen has room, else left, else below; when nothing fits, the side
// at the screen's left edge over the main window's inputs, laid out as for
// below.
Placement place_beside(const QRect& main, const QRect& screen, QSize besideSize, QSize belowSize);
