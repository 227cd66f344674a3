// The information groups' fixed blue, maroon and black on a dark theme: the
// colours are read back from the window as drawn and their WCAG contrast is
// computed here, apart from the window's code.
#include <QGroupBox>
#include <QLabel>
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

// The ground a control stands on, as drawn: the pixel just left of it, inside
// its parent's frame.
QColor groundLeftOf(const QImage& window, const QWidget* control, const QWidget* top) {
    const QPoint at = control->mapTo(top, QPoint(-3, control->height() / 2));
    return window.pixelColor(at);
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

QTEST_MAIN(TestDarkTheme)
#include "tst_dark_theme.moc"
