// What the buttons do: the source switch, Calculate typed in by keyboard,
// Clear, and the error box for a command that fails.
#include <QPushButton>
#include <QRadioButton>

#include "window_fixture.h"

namespace {

// eR and eL are in neither source's group. The next three go with the mains and the last three
// with the capacitor, as the helpers below check.
const char* const kInputs[] = {"eR", "eL", "eEd", "eRi", "eTImp", "eC", "eUC", "eRiC"};
const char* const kOutputs[] = {"eI0", "eTmax", "eReady"};

// The texts of the eight input boxes.
QStringList inputTexts(WindowFixture& f) {
    QStringList result;
    for (const char* name : kInputs) result << f.edit(name)->text();
    return result;
}

// True only when the mains' three boxes are enabled and the capacitor's three are not. False also
// covers a mixture, so a test that needs the capacitor's exact state asks capacitorEnabled.
bool mainsEnabled(WindowFixture& f) {
    const bool mains = f.edit("eEd")->isEnabled();
    for (const char* box : {"eEd", "eRi", "eTImp"})
        if (f.edit(box)->isEnabled() != mains) return false;
    for (const char* box : {"eC", "eUC", "eRiC"})
        if (f.edit(box)->isEnabled() == mains) return false;
    return mains;
}

// Exactly the capacitor's three boxes are enabled.
bool capacitorEnabled(WindowFixture& f) {
    for (const char* box : {"eEd", "eRi", "eTImp"})
        if (f.edit(box)->isEnabled()) return false;
    for (const char* box : {"eC", "eUC", "eRiC"})
        if (!f.edit(box)->isEnabled()) return false;
    return true;
}

void click(WindowFixture& f, const char* name) { QTest::mouseClick(f.find(name), Qt::LeftButton); }

}  // namespace

class TestBehaviour : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    // Qt Test runs init and cleanup around each data row, so a row starts with a newly opened
    // window and can't see texts left by another.
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void switchingSourceKeepsTextsAndResults();
    void focusWithoutCheckingMains_data();
    void focusWithoutCheckingMains();
    void clear_data();
    void clear();
    void typedCalculation_data();
    void typedCalculation();
    void errorBox_data();
    void errorBox();
};

void TestBehaviour::switchingSourceKeepsTextsAndResults() {
    // Calculating first fills the outputs, so that a switch which cleared them would show.
    click(fixture, "bProcess");
    const QStringList inputs = inputTexts(fixture);
    const QStringList results = fixture.outputs();
    QCOMPARE(results.first(), "696.6");

    click(fixture, "rbE");
    QVERIFY(fixture.find<QRadioButton>("rbE")->isChecked());
    QVERIFY(!fixture.find<QRadioButton>("rbGI")->isChecked());
    QVERIFY(!mainsEnabled(fixture));
    QCOMPARE(fixture.outputs(), results);

    click(fixture, "rbGI");
    QVERIFY(fixture.find<QRadioButton>("rbGI")->isChecked());
    QVERIFY(mainsEnabled(fixture));
    QCOMPARE(fixture.outputs(), results);
    QCOMPARE(inputTexts(fixture), inputs);
}

void TestBehaviour::focusWithoutCheckingMains_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("release");
    // The release point is relative to the button's top left corner, so y = -40 is above it. Qt
    // checks a button only if the left button is released inside it.
    QTest::newRow("left press released outside") << Qt::LeftButton << QPoint(5, -40);
    QTest::newRow("right click") << Qt::RightButton << QPoint(5, 5);
}

// The press gives rbGI the focus but leaves rbE checked: the boxes stay with
// the capacitor, the tab stop with rbE, and Calculate runs the capacitor.
void TestBehaviour::focusWithoutCheckingMains() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, release);
    click(fixture, "rbE");
    auto* mains = fixture.find<QRadioButton>("rbGI");
    QTest::mousePress(mains, button, {}, QPoint(5, 5));
    QTest::mouseRelease(mains, button, {}, release);

    QCOMPARE(fixture.focusName(), "rbGI");
    QVERIFY(!mains->isChecked());
    QVERIFY(fixture.find<QRadioButton>("rbE")->isChecked());
    QVERIFY(capacitorEnabled(fixture));

    // Tab passes from rbGI to the checked button, then to eC, since the mains' boxes are disabled.
    // Backtab must return to rbE and not to rbGI, which merely had the focus.
    fixture.key(Qt::Key_Tab);
    QCOMPARE(fixture.focusName(), "rbE");
    fixture.key(Qt::Key_Tab);
    QCOMPARE(fixture.focusName(), "eC");
    fixture.key(Qt::Key_Backtab);
    QCOMPARE(fixture.focusName(), "rbE");
    QVERIFY(!mains->isChecked());

    QVERIFY(fixture.tabTo("eR"));
    fixture.key(Qt::Key_Return);
    // These are the texts of the "capacitor, defaults" row further down; a run with the mains
    // would give 696.6.
    QCOMPARE(fixture.outputs(), QStringList({"250", "1.445", "Разряд колебательный. Готов ..."}));
}

void TestBehaviour::clear_data() {
    QTest::addColumn<QString>("resistance");
    QTest::addColumn<QStringList>("before");
    // The two rows complement each other. Here Clear must empty the two numbers while the status
    // already reads as it should; after the failed check the numbers are empty and the status must
    // change.
    QTest::newRow("after a result") << "0.1" << QStringList({"696.6", "7.1", "Готов ..."});
    QTest::newRow("after a failed check")
        << "0" << QStringList({"", "", "Введите сопротивление > 0"});
}

void TestBehaviour::clear() {
    QFETCH(QString, resistance);
    QFETCH(QStringList, before);
    fixture.edit("eR")->setText(resistance);
    click(fixture, "bProcess");
    QCOMPARE(fixture.outputs(), before);
    click(fixture, "bClear");
    QCOMPARE(fixture.outputs(), QStringList({"", "", "Готов ..."}));
}

void TestBehaviour::typedCalculation_data() {
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<QStringList>("typed");  // box, text, box, text...
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("mains, defaults")
        << false << QStringList() << QStringList({"696.6", "7.1", "Готов ..."});
    QTest::newRow("mains, 30 ms") << false << QStringList({"eTImp", "30"})
                                  << QStringList({"710.6", "27.1", "Готов ..."});
    QTest::newRow("mains, voltage over the limit")
        << false << QStringList({"eEd", "230"})
        << QStringList({"", "", "Введите действующее напряжение сети <= 220 В"});
    QTest::newRow("capacitor, defaults")
        << true << QStringList()
        << QStringList({"250", "1.445", "Разряд колебательный. Готов ..."});
    // Only the resistance differs from the row above, and that is enough to change the kind of
    // discharge named in the status.
    QTest::newRow("capacitor, 3 ohm")
        << true << QStringList({"eR", "3"})
        << QStringList({"79.4", "0.8168", "Разряд апериодический. Готов ..."});
    // The mains stay selected here, yet 310 in the capacitor's eUC is over its limit of 300 and
    // stops the calculation.
    QTest::newRow("capacitor, bank voltage checked with the mains")
        << false << QStringList({"eUC", "310"})
        << QStringList({"", "", "Введите напряжение батареи <= 300 В"});
}

// Everything goes in by keyboard: the source by arrow key, each text typed
// over the selection that Tab leaves, Calculate by Enter.
void TestBehaviour::typedCalculation() {
    QFETCH(bool, capacitor);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);

    // One Down moves the selection from the mains, selected at the start, to the capacitor. The
    // check of rbE before Return confirms it for both sources.
    if (capacitor) fixture.key(Qt::Key_Down);
    // The list holds pairs, so its length must be even, or typed[i + 1] would run past the end.
    for (qsizetype i = 0; i < typed.size(); i += 2) {
        QLineEdit* box = fixture.edit(typed[i].toLatin1());
        // Tab skips disabled boxes, so tabTo could not reach this one.
        if (!box->isEnabled()) {  // a box of the other source takes no typing
            box->setText(typed[i + 1]);
            continue;
        }
        QVERIFY(fixture.tabTo(typed[i].toLatin1()));
        QTest::keyClicks(box, typed[i + 1]);
        // Catches a box whose old text was not selected: the typed characters would then have been
        // added to it.
        QCOMPARE(box->text(), typed[i + 1]);
    }
    QCOMPARE(fixture.find<QRadioButton>("rbE")->isChecked(), capacitor);
    // Return goes to whatever has the focus: the last box typed in, or a source button when the
    // row types nothing.
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.outputs(), expected);
}

void TestBehaviour::errorBox_data() {
    QTest::addColumn<QStringList>("typed");  // box, text, box, text...
    QTest::addColumn<QString>("message");

    QTest::newRow("not a number") << QStringList({"eR", "abc"})
                                  << "'abc' is not a valid floating point value.";
    QTest::newRow("empty box") << QStringList({"eL", ""})
                               << "'' is not a valid floating point value.";
    QTest::newRow("markup stays text")
        << QStringList({"eR", "<b>x</b>"}) << "'<b>x</b>' is not a valid floating point value.";
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // Passing the text through a C string would end it at the NUL and lose the "b".
    QTest::newRow("NUL does not cut the message")
        << QStringList({"eR", withNul}) << "'" + withNul + "' is not a valid floating point value.";
    // eC is disabled while the mains are selected, but its text is still read and must be a
    // number.
    QTest::newRow("disabled box") << QStringList({"eC", "x"})
                                  << "'x' is not a valid floating point value.";
    // 1e3000 is far beyond a double, which ends near 1.8e308. It must still be read as a number,
    // so the message is about overflow and not about an invalid value.
    QTest::newRow("overflow") << QStringList({"eR", "1e3000"}) << "Floating point overflow.";
    // 1e-3000 is above zero, but the product of two such values, 1e-6000, is too small even for an
    // 80-bit long double and becomes 0.
    QTest::newRow("division by zero")
        << QStringList({"eR", "1e-3000", "eRi", "1e-3000", "eL", "1e-3000"})
        << "Floating point division by zero.";
    // Making eEd tiny as well changes the error. In floating point a nonzero number over zero is a
    // division by zero, while zero over zero is an invalid operation.
    QTest::newRow("invalid operation")
        << QStringList({"eR", "1e-3000", "eRi", "1e-3000", "eL", "1e-3000", "eEd", "1e-3000"})
        << "Invalid floating point operation.";
}

// The box's caption is the application title of this test program's file,
// tst_behaviour; afterwards no box has changed and the focus is back.
void TestBehaviour::errorBox() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);

    // setText also reaches disabled boxes and puts in characters that can't be typed, such as the
    // NUL.
    for (qsizetype i = 0; i < typed.size(); i += 2)
        fixture.edit(typed[i].toLatin1())->setText(typed[i + 1]);
    // The marks are the "i", "t" and "r" compared below. They tell outputs left alone from outputs
    // that were cleared.
    fixture.markOutputs();
    const QStringList before = inputTexts(fixture);
    // No row changes eTImp, so it can hold the focus that must come back once the box is closed.
    QVERIFY(fixture.tabTo("eTImp"));

    fixture.key(Qt::Key_Return);

    const QList<SeenBox> boxes = fixture.boxes().take();
    // The count is checked before first(), which must not be called on an empty list.
    QCOMPARE(boxes.size(), 1);
    const SeenBox& box = boxes.first();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, "Tst_behaviour");
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.modality, Qt::ApplicationModal);

    QCOMPARE(fixture.outputs(), QStringList({"i", "t", "r"}));
    QCOMPARE(inputTexts(fixture), before);
    // The window system returns focus and activation some time after the box closes, so both
    // checks are retried until the time limit.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.focusName(), "eTImp", kWindowWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.window().isActiveWindow(), kWindowWaitMs);
    for (const char* name : kOutputs) QVERIFY(fixture.edit(name)->isEnabled());
}

QTEST_MAIN(TestBehaviour)
#include "tst_behaviour.moc"
