// No text is cut, whatever the fonts: run under private fontconfig setups
// that each hold only some faces (PIK_EXPECTED_FONT names the face the window
// must pick there), and again after a style sheet or a font change.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "window_fixture.h"

namespace {

// What a reader would see cut or out of place, one line per fault.
QStringList cutTexts(const TfPIK& window) {
    // The list collects one line for each fault found in the window's children and is empty when
    // nothing is cut. A single control can add several lines, since the parent check comes before
    // the checks for its kind.
    QStringList faults;
    const auto fault = [&faults](const QWidget* w, const char* what) {
        faults << QStringLiteral("%1: %2").arg(w->objectName(), QLatin1String(what));
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // geometry() is in the parent's coordinates, where rect() starts at 0,0, so the two can be
        // compared without mapping.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            fault(w, "reaches out of its parent");
        const QFontMetrics metrics = w->fontMetrics();
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            if (metrics.horizontalAdvance(label->text()) > label->contentsRect().width() ||
                metrics.height() > label->contentsRect().height())
                fault(w, "text wider or higher than the label");
            // right() is the last column the label covers, and the group's two rightmost columns
            // are kept for its frame: in a group 305 px wide a label may end at 302, while 303 is
            // a fault.
            if (label->geometry().right() >= label->parentWidget()->width() - 2)
                fault(w, "text runs onto its group's frame");
        } else if (auto* radio = qobject_cast<const QRadioButton*>(w)) {
            // The size hint comes from the style and already covers the circle, the gap and the
            // caption.
            if (radio->sizeHint().width() > radio->width())
                fault(w, "circle and caption wider than the button");
        } else if (auto* push = qobject_cast<const QPushButton*>(w)) {
            // A picture takes its own width and a gap of 4 px from the caption: 18 px wide, it
            // costs 22, and a button without one loses nothing.
            const int picture = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
            if (metrics.horizontalAdvance(push->text()) + picture + 2 * margin > push->width())
                fault(w, "caption wider than the button");
        } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
            // QGroupBox has no public call for its caption's place, so the style is asked with an
            // option filled in by hand from the group's title and alignment.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                 QStyle::SC_GroupBoxLabel, group);
            if (caption.width() < metrics.horizontalAdvance(group->title()) ||
                caption.right() >= group->width())
                fault(w, "caption longer than the group");
        }
    }
    return faults;
}

}  // namespace

// Qt Test runs init and cleanup around every test and every data row, so each starts on a freshly
// opened window.
class TestFonts : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() {
        fixture.close();
        // The style sheet belongs to the application and outlives the window; left in place, it
        // would reach the next row's window.
        qApp->setStyleSheet(QString());
    }

    void windowFontIsTheExpectedFace();
    void informationGroupsUseTheWindowFont();
    void placesGrowWithTheTextHeight();
    void noTextIsCut_data();
    void noTextIsCut();
};

// QFontInfo gives the face really used, not the one asked for. Pitch and size are checked before
// the skip, so they also count on a system where no face is named.
void TestFonts::windowFontIsTheExpectedFace() {
    const QFontInfo face(fixture.window().font());
    QVERIFY2(!face.fixedPitch(), qPrintable(face.family()));
    QCOMPARE(fixture.window().font().pointSize(), 8);
    const QString expected = qEnvironmentVariable("PIK_EXPECTED_FONT");
    if (expected.isEmpty()) QSKIP("the system's own fonts: no face expected");
    QCOMPARE(face.family(), expected);
}

// The groups' own colours must not bring a font of their own, scaled again.
void TestFonts::informationGroupsUseTheWindowFont() {
    const QFontInfo window(fixture.window().font());
    for (const char* name : {"GroupBox6", "Label10", "GroupBox7", "Label14", "Label1"}) {
        const QFontInfo control(fixture.find(name)->font());
        QCOMPARE(control.family(), window.family());
        QCOMPARE(control.pixelSize(), window.pixelSize());
    }
}

// The drawing is for text 13 px high: a taller face scales every place.
void TestFonts::placesGrowWithTheTextHeight() {
    // For a face 16 px high the ratio is 16 / 13, about 1.23, so the window must be at least 759 x
    // 478 and GroupBox1 must start at 20 or lower.
    const double ratio = QFontMetrics(fixture.window().font()).height() / 13.0;
    QVERIFY(fixture.window().width() >= qRound(617 * ratio));
    QVERIFY(fixture.window().height() >= qRound(388 * ratio));
    QVERIFY(fixture.find("GroupBox1")->y() >= qRound(16 * ratio));
}

void TestFonts::noTextIsCut_data() {
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("beforeStart");  // as -stylesheet gives it
    QTest::addColumn<int>("windowPoints");  // 0: as started
    const QString oneRule = "QLineEdit { color: black; }";
    const QString largerLabels = "QLabel { font-size: 11pt; }";
    QTest::newRow("as started") << QString() << false << 0;
    QTest::newRow("a style sheet of one rule at start") << oneRule << true << 0;
    QTest::newRow("a style sheet of one rule after start") << oneRule << false << 0;
    QTest::newRow("a style sheet with larger labels at start") << largerLabels << true << 0;
    QTest::newRow("a style sheet with larger labels after start") << largerLabels << false << 0;
    QTest::newRow("a larger window font after start") << QString() << false << 12;
}

void TestFonts::noTextIsCut() {
    QFETCH(QString, styleSheet);
    QFETCH(bool, beforeStart);
    QFETCH(int, windowPoints);
    // init has already opened a window, so it is closed first and opened again below, once the
    // style sheet is set; the new window then meets the sheet while it is being built.
    if (beforeStart) fixture.close();
    if (!styleSheet.isEmpty()) qApp->setStyleSheet(styleSheet);
    if (beforeStart) QVERIFY(fixture.open());
    if (windowPoints) {
        // Working on a copy of the window's font keeps its face and changes the size alone.
        QFont larger = fixture.window().font();
        larger.setPointSize(windowPoints);
        fixture.window().setFont(larger);
    }
    // Changes of font and style can reach the controls by posted events, which must be handled
    // before anything is measured.
    QCoreApplication::processEvents();
    const QStringList faults = cutTexts(fixture.window());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
