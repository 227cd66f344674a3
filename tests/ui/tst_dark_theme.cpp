// The information groups' fixed blue, maroon and black, and the radio
// buttons' circles, on a dark theme: the colours are read back from the
// window as drawn and their WCAG contrast is computed here, apart from the
// window's code.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <cmath>

#include "window_fixture.h"

namespace {

double luminance(QColor c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as dark desktop themes give it.
QPalette darkPalette() {
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    return dark;
}

// Dark palettes of other kinds: near-black with grey text, and dark blue.
QPalette paletteOf(QColor window, QColor text) {
    QPalette palette(window, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, window.darker(120));
    return palette;
}

// A dark theme that brings light bevels of its own.
QPalette darkWithWhiteBevels() {
    QPalette palette = darkPalette();
    palette.setColor(QPalette::Light, Qt::white);
    return palette;
}

// The ground a control stands on, as drawn: the pixel just left of it, inside
// its parent's frame.
QColor groundLeftOf(const QImage& window, const QWidget* control, const QWidget* top) {
    const QPoint at = control->mapTo(top, QPoint(-3, control->height() / 2));
    return window.pixelColor(at);
}

// Where the radio button's indicator is drawn, in `top`'s pixels.
QRect indicatorIn(const QRadioButton* radio, const QWidget* top) {
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    const QRect inRadio =
        radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
    return inRadio.translated(radio->mapTo(top, QPoint(0, 0)));
}

// The circle's outline as drawn on `ground`, seen along each row and column
// of the indicator from either end: where the ray first leaves the ground, the
// ring's strongest pixel among its first `depth` (its antialiased edge
// blends the ring's colour into the ground). Each is the pixel and its
// contrast against the ground.
QList<std::pair<QPoint, double>> outline(const QImage& drawn, QRect indicator, QColor ground) {
    const int depth = std::max(2, indicator.width() / 6);
    QList<std::pair<QPoint, double>> found;
    const auto along = [&](QPoint from, QPoint step, int count) {
        QPoint at = from;
        while (count > 0 && drawn.pixelColor(at) == ground) at += step, --count;
        if (count == 0) return;
        std::pair<QPoint, double> strongest{at, 0};
        for (int k = 0; k < std::min(depth, count); ++k, at += step)
            if (const double seen = contrast(drawn.pixelColor(at), ground); seen > strongest.second)
                strongest = {at, seen};
        found << strongest;
    };
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        along({indicator.left(), y}, {1, 0}, indicator.width());
        along({indicator.right(), y}, {-1, 0}, indicator.width());
    }
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
        along({x, indicator.top()}, {0, 1}, indicator.height());
        along({x, indicator.bottom()}, {0, -1}, indicator.height());
    }
    return found;
}

// The indicator of a plain radio button with the same text, font, size and
// state, drawn by the application's style and palette alone.
QImage indicatorAsTheThemeDraws(const QRadioButton* radio) {
    QRadioButton plain(radio->text());
    plain.setFont(radio->font());
    plain.setChecked(radio->isChecked());
    plain.resize(radio->size());
    return plain.grab().toImage().copy(indicatorIn(radio, radio));
}

}  // namespace

class TestDarkTheme : public QObject {
    Q_OBJECT

    WindowFixture fixture;
    QPalette original;

  private slots:
    void initTestCase() { original = QApplication::palette(); }
    void cleanup() {
        fixture.close();
        QApplication::setPalette(original);
    }

    void informationGroups_data();
    void informationGroups();
    void otherGroupsFollowTheTheme();
    void radioButtonCircles_data();
    void radioButtonCircles();
};

void TestDarkTheme::informationGroups_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("changedAfterStart");
    QTest::newRow("dark theme at start") << true << false;
    QTest::newRow("dark theme chosen while running") << true << true;
    QTest::newRow("light theme") << false << false;
}

void TestDarkTheme::informationGroups() {
    QFETCH(bool, dark);
    QFETCH(bool, changedAfterStart);
    if (dark && !changedAfterStart) QApplication::setPalette(darkPalette());
    QVERIFY(fixture.open());
    if (changedAfterStart) QApplication::setPalette(darkPalette());
    // Qt passes a new application palette on to the widgets by posted events.
    QTRY_COMPARE(fixture.window().palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));

    TfPIK& window = fixture.window();
    const QImage drawn = window.grab().toImage();
    const QColor windowGround = window.palette().color(QPalette::Window);
    const std::pair<const char*, QColor> groups[] = {{"GroupBox6", QColor(0, 0, 255)},
                                                     {"GroupBox7", QColor(128, 0, 0)}};
    for (const auto& [name, caption] : groups) {
        auto* group = fixture.find<QGroupBox>(name);
        QCOMPARE(group->palette().color(QPalette::WindowText), caption);
        for (const QLabel* label : group->findChildren<QLabel*>()) {
            const QColor ground = groundLeftOf(drawn, label, &window);
            QVERIFY2(contrast(Qt::black, ground) >= 4.5, qPrintable(label->objectName()));
            QVERIFY2(contrast(caption, ground) >= 4.5, name);
            // On a light theme the group keeps the theme's own ground.
            if (!dark) QCOMPARE(ground, windowGround);
        }
    }
}

// Only the information groups bring a ground of their own.
void TestDarkTheme::otherGroupsFollowTheTheme() {
    QApplication::setPalette(darkPalette());
    QVERIFY(fixture.open());
    const QImage drawn = fixture.window().grab().toImage();
    const QColor dark = darkPalette().color(QPalette::Window);
    for (const char* name : {"Label1", "Label3", "Label8", "Label7"})
        QCOMPARE(groundLeftOf(drawn, fixture.find(name), &fixture.window()), dark);
}

// Each radio button's circle stands out from the ground at 3 : 1 or more in
// every pixel of its outline; where the theme's own circle does so (light
// themes, by their black arc), the buttons look as the theme draws them.
void TestDarkTheme::radioButtonCircles_data() {
    QTest::addColumn<QString>("atStart");       // a theme's name, empty for the application's own
    QTest::addColumn<QString>("whileOpen");     // empty: no change
    QTest::addColumn<bool>("asTheThemeDraws");  // else the circle is measured
    QTest::newRow("dark grey theme at start") << "dark grey"
                                              << "" << false;
    QTest::newRow("dark grey theme chosen while running") << ""
                                                          << "dark grey" << false;
    QTest::newRow("near-black theme, grey text") << "near-black"
                                                 << "" << false;
    QTest::newRow("dark blue theme") << "dark blue"
                                     << "" << false;
    QTest::newRow("light theme") << ""
                                 << "" << true;
    QTest::newRow("light theme chosen after a dark one") << "dark grey"
                                                         << "light" << true;
    QTest::newRow("dark theme with white bevels") << "white bevels"
                                                  << "" << true;
}

void TestDarkTheme::radioButtonCircles() {
    QFETCH(QString, atStart);
    QFETCH(QString, whileOpen);
    QFETCH(bool, asTheThemeDraws);
    const auto choose = [this](const QString& theme) {
        if (theme == "dark grey") QApplication::setPalette(darkPalette());
        if (theme == "near-black")
            QApplication::setPalette(paletteOf(QColor(24, 24, 24), QColor(190, 190, 190)));
        if (theme == "dark blue")
            QApplication::setPalette(paletteOf(QColor(30, 36, 60), QColor(220, 225, 255)));
        if (theme == "white bevels") QApplication::setPalette(darkWithWhiteBevels());
        if (theme == "light") QApplication::setPalette(original);
    };
    choose(atStart);
    QVERIFY(fixture.open());
    choose(whileOpen);
    // Qt passes a new application palette on to the widgets by posted events.
    QTRY_COMPARE(fixture.window().palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));

    TfPIK& window = fixture.window();
    const QImage drawn = window.grab().toImage();
    for (const char* name : {"rbGI", "rbE"}) {
        const auto* radio = fixture.find<QRadioButton>(name);
        const QRect indicator = indicatorIn(radio, &window);
        if (asTheThemeDraws) {
            QCOMPARE(drawn.copy(indicator), indicatorAsTheThemeDraws(radio));
            continue;
        }
        const QColor ground = groundLeftOf(drawn, radio, &window);
        const auto ring = outline(drawn, indicator, ground);
        // Found on every side of the circle, not a stray pixel or two.
        QVERIFY2(ring.size() >= 2 * indicator.height(), name);
        for (const auto& [at, seen] : ring) {
            QVERIFY2(seen >= 3.0, qPrintable(QStringLiteral("%1 at %2,%3: %4 : 1")
                                                 .arg(name)
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(seen, 0, 'f', 2)));
        }
    }
}

QTEST_MAIN(TestDarkTheme)
#include "tst_dark_theme.moc"
