#pragma once

class QPalette;
class QRadioButton;

// The Windows style draws a radio button's circle from the palette's Dark and
// Shadow (upper left) and Light and Midlight (lower right). On a light theme
// the black Shadow arc stands out; a dark theme's derived shades sit within
// 1.2-1.7 : 1 of its window colour, below the 3 : 1 that WCAG 2.1 (1.4.11)
// asks of a control's outline. There the circle is drawn in the window's text
// colour; elsewhere the button follows the theme untouched.
void colour_radio_ring(QRadioButton* radio, const QPalette& window);
