#pragma once

#include <QColor>

class QGroupBox;
class QPalette;

// The WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to 21
// (black on white); readable text needs at least 4.5.
double contrast_ratio(QColor a, QColor b);

// Gives an information group its fixed caption colour. Its labels are a fixed
// black. Where the window colour would leave either below 4.5 : 1, as on a
// dark theme, the group draws a light background of its own under them.
void colour_information_group(QGroupBox* group, QColor caption, const QPalette& window);
