// The keyboard: the Tab cycles, the arrow keys between the sources, what
// Enter presses with and without modifiers, Escape, and the edit boxes'
// selection on keyboard focus.
#include <QPushButton>
#include <QRadioButton>

#include "window_fixture.h"

namespace {

// Both lists begin with the checked source, go on with that source's own three boxes and share the
// last eight controls. The other radio button and the other source's boxes are no stops. The order
// matters to tabCycles; enter_data only needs the names.
const QStringList kMainsCycle{"rbGI", "eEd",   "eRi",    "eTImp",    "eR",     "eL",
                              "eI0",  "eTmax", "eReady", "bProcess", "bClear", "bbExit"};
const QStringList kCapacitorCycle{"rbE", "eC",    "eUC",    "eRiC",     "eR",     "eL",
                                  "eI0", "eTmax", "eReady", "bProcess", "bClear", "bbExit"};

}  // namespace

// Every row starts on a new window with the mains source checked and focused; one press of Down
// turns it to the capacitor. Tests that watch for an effect call markOutputs just before the key
// under test, which leaves "i", "t" and "r" in the three output boxes, so an untouched box can be
// told from a cleared or calculated one.
class TestKeyboard : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void tabCycles_data();
    void tabCycles();
    void ctrlTabDoesNothing();
    void arrowKeysMoveAndCheck_data();
    void arrowKeysMoveAndCheck();
    void keyboardFocusSelectsTheText_data();
    void keyboardFocusSelectsTheText();
    void mouseFocusLeavesTheTextUnselected();
    void enter_data();
    void enter();
    void themeMakesReturnAPressKey();
    void defaultFrameFollowsEntersTarget_data();
    void defaultFrameFollowsEntersTarget();
    void escapeDoesNothing_data();
    void escapeDoesNothing();
};

void TestKeyboard::tabCycles_data() {
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("cycle");

    QStringList mainsBack = kMainsCycle, capacitorBack = kCapacitorCycle;
    // The first name stays in place because the walk starts there; only the rest is turned round.
    // Backwards from rbGI the order is bbExit, bClear, bProcess and so on to eEd.
    std::reverse(mainsBack.begin() + 1, mainsBack.end());
    std::reverse(capacitorBack.begin() + 1, capacitorBack.end());
    QTest::newRow("mains, Tab") << false << Qt::Key_Tab << kMainsCycle;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::newRow("mains, Shift+Tab") << false << Qt::Key_Backtab << mainsBack;
    QTest::newRow("capacitor, Tab") << true << Qt::Key_Tab << kCapacitorCycle;
    QTest::newRow("capacitor, Shift+Tab") << true << Qt::Key_Backtab << capacitorBack;
}

// Each cycle starts on the checked source and must come back to it.
void TestKeyboard::tabCycles() {
    QFETCH(bool, capacitor);
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, cycle);

    if (capacitor) fixture.key(Qt::Key_Down);
    QCOMPARE(fixture.focusName(), cycle.first());
    QStringList visited;
    // One press for each name brings the focus round exactly once: twelve presses visit the eleven
    // others and then the start. A missing or an extra stop shifts the list and fails the
    // comparison.
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        fixture.key(key);
        visited << fixture.focusName();
    }
    QCOMPARE(visited, cycle.mid(1) << cycle.first());
}

// The first Tab leaves the starting control, so a jump back to the start would show as well as a
// step forward.
void TestKeyboard::ctrlTabDoesNothing() {
    fixture.key(Qt::Key_Tab);
    fixture.key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(fixture.focusName(), "eEd");
}

void TestKeyboard::arrowKeysMoveAndCheck_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");

    const std::pair<const char*, Qt::Key> keys[] = {{"Left", Qt::Key_Left},
                                                    {"Right", Qt::Key_Right},
                                                    {"Up", Qt::Key_Up},
                                                    {"Down", Qt::Key_Down}};
    // With two buttons both directions reach the other one, wrapping at the ends.
    for (const auto& [name, key] : keys) {
        QTest::addRow("rbGI, %s", name) << "rbGI" << key << "rbE";
        QTest::addRow("rbE, %s", name) << "rbE" << key << "rbGI";
    }
}

void TestKeyboard::arrowKeysMoveAndCheck() {
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);

    // The window opens on rbGI, so rbE has to be reached first; the comparison after it makes sure
    // the key under test starts from the right button.
    if (from == "rbE") fixture.key(Qt::Key_Down);
    QCOMPARE(fixture.focusName(), from);
    fixture.key(key);
    QCOMPARE(fixture.focusName(), to);
    auto* reached = fixture.find<QRadioButton>(to.toLatin1());
    auto* left = fixture.find<QRadioButton>(from.toLatin1());
    QVERIFY(reached->isChecked());
    QVERIFY(!left->isChecked());
    // Checking a source enables its own three boxes and disables the other three, so both sets are
    // compared with the button reached.
    const bool mains = to == "rbGI";
    for (const char* box : {"eEd", "eRi", "eTImp"}) QCOMPARE(fixture.edit(box)->isEnabled(), mains);
    for (const char* box : {"eC", "eUC", "eRiC"}) QCOMPARE(fixture.edit(box)->isEnabled(), !mains);
}

void TestKeyboard::keyboardFocusSelectsTheText_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("box");
    QTest::newRow("Tab into eEd") << Qt::Key_Tab << "eEd";
    QTest::newRow("Shift+Tab into eL") << Qt::Key_Backtab << "eL";
}

void TestKeyboard::keyboardFocusSelectsTheText() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, box);
    // From the starting control Shift+Tab would land on a button, so the focus first goes to eI0,
    // the stop just after eL.
    if (key == Qt::Key_Backtab) QVERIFY(fixture.tabTo("eI0"));
    fixture.key(key);
    QCOMPARE(fixture.focusName(), box);
    QLineEdit* edit = fixture.edit(box.toLatin1());
    QCOMPARE(edit->selectedText(), edit->text());
    // With an empty box the comparison above would hold with nothing selected at all.
    QVERIFY(!edit->text().isEmpty());
}

void TestKeyboard::mouseFocusLeavesTheTextUnselected() {
    QLineEdit* edit = fixture.edit("eR");
    // The click lands 4 px from the right edge, at half height, as a user would click into the
    // box.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QCOMPARE(fixture.focusName(), "eR");
    QVERIFY(!edit->hasSelectedText());
}

// Every control that takes the focus, in both source states: the controls
// inside group boxes are where a theme's press keys can swallow Enter.
void TestKeyboard::enter_data() {
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("effect");

    const std::pair<const char*, Qt::KeyboardModifiers> held[] = {
        {"Shift", Qt::ShiftModifier}, {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}};
    // Enter presses the focused button if it is bClear or bbExit; with the focus anywhere else,
    // bProcess included, it calculates.
    const auto effectOn = [](const QString& focus) {
        return focus == "bClear" ? "clears" : focus == "bbExit" ? "closes" : "calculates";
    };
    // Two states, twelve controls and four ways to hold the keys give 96 rows: plain Enter has its
    // effect, and each of the three modifiers makes it do nothing.
    for (bool capacitor : {false, true}) {
        const char* state = capacitor ? "capacitor" : "mains";
        for (const QString& focus : capacitor ? kCapacitorCycle : kMainsCycle) {
            const QByteArray name = focus.toLatin1();
            QTest::addRow("%s, Enter on %s", state, name.data())
                << capacitor << focus << Qt::Key_Return << Qt::KeyboardModifiers()
                << effectOn(focus);
            for (const auto& [held_name, modifier] : held)
                QTest::addRow("%s, %s+Enter on %s", state, held_name, name.data())
                    << capacitor << focus << Qt::Key_Return << modifier << "nothing";
        }
    }
    // The keypad's Enter is a different key code and comes with KeypadModifier set. Code that took
    // any modifier as a reason to ignore Enter would fail these rows.
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    QTest::newRow("keypad Enter on eR") << false << "eR" << Qt::Key_Enter << keypad << "calculates";
    QTest::newRow("keypad Enter on rbE")
        << true << "rbE" << Qt::Key_Enter << keypad << "calculates";
    QTest::newRow("keypad Enter on bClear")
        << false << "bClear" << Qt::Key_Enter << keypad << "clears";
    // Space keeps its own meaning: it presses a focused button and is typed
    // into an edit box; on the checked radio button it changes nothing.
    const Qt::KeyboardModifiers none;
    QTest::newRow("Space on bProcess")
        << false << "bProcess" << Qt::Key_Space << none << "calculates";
    QTest::newRow("Space on bClear") << false << "bClear" << Qt::Key_Space << none << "clears";
    QTest::newRow("Space on rbGI") << false << "rbGI" << Qt::Key_Space << none << "nothing";
    QTest::newRow("Space on eR") << false << "eR" << Qt::Key_Space << none << "nothing";
}

void TestKeyboard::enter() {
    QFETCH(bool, capacitor);
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, effect);

    // The source is chosen before the walk, since Down moves the focus too and the capacitor's
    // boxes are disabled until then. The outputs are marked last, so only the key under test can
    // change them.
    if (capacitor) fixture.key(Qt::Key_Down);
    QVERIFY(fixture.tabTo(focus.toLatin1()));
    fixture.markOutputs();
    fixture.key(key, modifiers);

    // Only the closing row may hide the window; its outputs must keep their marks, as in the rows
    // where nothing happens.
    QCOMPARE(fixture.window().isVisible(), effect != "closes");
    // No row types a number, so these are the results for the values the boxes hold at start-up.
    if (effect == "calculates" && capacitor)
        QCOMPARE(fixture.outputs(),
                 QStringList({"250", "1.445", "Разряд колебательный. Готов ..."}));
    else if (effect == "calculates")
        QCOMPARE(fixture.outputs(), QStringList({"696.6", "7.1", "Готов ..."}));
    else if (effect == "clears")
        QCOMPARE(fixture.outputs(), QStringList({"", "", "Готов ..."}));
    else
        QCOMPARE(fixture.outputs(), QStringList({"i", "t", "r"}));
    // A theme that takes Return as a press key could switch the source before the calculation; the
    // checked button must be the one it was.
    if (focus.startsWith("rb")) QCOMPARE(fixture.find<QRadioButton>("rbE")->isChecked(), capacitor);
}

// The second run of this suite is only worth having if the theme it names
// really makes Return a press key: then Return alone checks a bare radio
// button, as a click would.
void TestKeyboard::themeMakesReturnAPressKey() {
    // The button has no parent, so nothing of the window under test handles its keys. It starts
    // unchecked, and any platform theme other than gtk3 must leave it so.
    const bool pressKey = qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == "gtk3";
    QRadioButton bare(QStringLiteral("bare"));
    bare.show();
    // A key press needs an active window, and the fixture's own window is already open.
    QVERIFY(QTest::qWaitForWindowActive(&bare, kWindowWaitMs));
    QTest::keyClick(&bare, Qt::Key_Return);
    QCOMPARE(bare.isChecked(), pressKey);
}

void TestKeyboard::defaultFrameFollowsEntersTarget_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("framed");
    QTest::newRow("rbGI") << "rbGI"
                          << "bProcess";
    QTest::newRow("eTmax") << "eTmax"
                           << "bProcess";
    QTest::newRow("bProcess") << "bProcess"
                              << "bProcess";
    QTest::newRow("bClear") << "bClear"
                            << "bClear";
    QTest::newRow("bbExit") << "bbExit"
                            << "bbExit";
    QTest::newRow("eEd after bbExit") << "eEd"
                                      << "bProcess";
}

void TestKeyboard::defaultFrameFollowsEntersTarget() {
    QFETCH(QString, focus);
    QFETCH(QString, framed);
    // This row goes through bbExit first, to see that the default frame returns to bProcess once
    // the focus leaves the button that had taken it.
    if (focus == "eEd") QVERIFY(fixture.tabTo("bbExit"));
    QVERIFY(fixture.tabTo(focus.toLatin1()));
    // All push buttons are checked, so a second one left as default fails as surely as a missing
    // one.
    for (const QPushButton* button : fixture.window().findChildren<QPushButton*>())
        QCOMPARE(button->isDefault(), button->objectName() == framed);
}

void TestKeyboard::escapeDoesNothing_data() {
    QTest::addColumn<QString>("focus");
    for (const char* focus : {"rbGI", "eR", "bProcess", "bbExit"}) QTest::newRow(focus) << focus;
}

// A QDialog closes on Escape unless told otherwise; here the window must stay open, with the focus
// and the marked outputs as they were.
void TestKeyboard::escapeDoesNothing() {
    QFETCH(QString, focus);
    QVERIFY(fixture.tabTo(focus.toLatin1()));
    fixture.markOutputs();
    fixture.key(Qt::Key_Escape);
    QVERIFY(fixture.window().isVisible());
    QCOMPARE(fixture.focusName(), focus);
    QCOMPARE(fixture.outputs(), QStringList({"i", "t", "r"}));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
