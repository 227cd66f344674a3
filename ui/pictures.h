#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

// The program's icon: an AC source joined by wires to a zig-zag load, with a
// lightning bolt between them, on a grey ground; 32 x 32 in 256 colours.
// Drawn without an application object, so that the build can save it as the
// installed icon.
QImage main_icon();

// The side of the program's icon in its own units.
inline constexpr int kMainIconSide = 32;
// Draws the program's icon onto `painter` in its own units, kMainIconSide
// across: scaled, it draws the icon at any size and onto any device.
void draw_main_icon(QPainter& painter);

// The same picture as the window's icon, drawn afresh at each size and
// device pixel ratio the window system asks for.
QIcon main_window_icon();

// The side of the close picture in pixels at a device pixel ratio of 1.
inline constexpr int kClosePictureSide = 18;

// The open door of the close button, 18 x 18 at a device pixel ratio of 1
// and drawn afresh at any other, with its greyed variant for the disabled
// button.
QIcon close_icon();
