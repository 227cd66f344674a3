#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

class QLabel;
class QWidget;

// The window's places and sizes as drawn for text 13 px high, put on the
// screen at one scale for the whole window.
//
// The scale is the text height's over 13 px, and more where a control's text
// would not fit the place drawn for it (a wider face, a style sheet, a larger
// font): the places grow, the fonts keep their size, and no text is cut.
class ScaledLayout {
  public:
    // A control at a fixed place and size inside its parent.
    void place(QWidget* control, QRect drawn);
    // A label at a fixed place, as wide and high as its text.
    void placeLabel(QLabel* label, QPoint drawn);

    // The least scale, not below `textScale`, at which every text fits.
    double scaleFor(double textScale) const;
    // Puts every control at its place times `scale`, rounded to whole pixels.
    void apply(double scale) const;

  private:
    struct Item {
        QWidget* control;
        QRect drawn;  // for a label only the place counts
        bool sizedToText;
    };
    const Item* find(const QWidget* control) const;
    // The least scale at which the item's text fits its place.
    double scaleToFit(const Item& item) const;

    std::vector<Item> items_;
};

// Rounds a drawn length at `scale` to whole pixels.
int scaled(int drawn, double scale);
