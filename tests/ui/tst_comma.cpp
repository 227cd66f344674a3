// A locale whose decimal separator is a comma, read the way the program
// reads it at start-up, before the application object exists.
#include <QRadioButton>
#include "locale/decimal_separator.h"

#include "window_fixture.h"

class TestComma : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    void init() { QVERIFY(fixture.open(pik::system_decimal_separator())); }
    void cleanup() { fixture.close(); }

    void initialTextsCalculate_data();
    void initialTextsCalculate();
    void fullStopTextsAreNotNumbers();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
};

void TestComma::initialTextsCalculate_data() {
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("mains") << false << QStringList({"696,6", "7,1", "Готов ..."});
    QTest::newRow("capacitor") << true
                               << QStringList({"250", "1,445", "Разряд колебательный. Готов ..."});
}

// The window's own initial texts are written with the locale's separator.
void TestComma::initialTextsCalculate() {
    QFETCH(bool, capacitor);
    QFETCH(QStringList, results);
    QCOMPARE(fixture.edit("eR")->text(), "0,1");
    QCOMPARE(fixture.edit("eRiC")->text(), "0,15");
    if (capacitor) fixture.key(Qt::Key_Down);
    QVERIFY(fixture.tabTo("eR"));
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.outputs(), results);
}

// Reading stays strict: a typed full stop is no number.
void TestComma::fullStopTextsAreNotNumbers() {
    fixture.edit("eR")->setText("0.1");
    QVERIFY(fixture.tabTo("eR"));
    fixture.key(Qt::Key_Return);
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, "'0.1' is not a valid floating point value.");
    QCOMPARE(fixture.edit("eI0")->text(), "");
}

// The keypad's decimal key types the separator the window reads, whatever
// character the keyboard layout gives it; the main keyboard's keys stay theirs.
void TestComma::keypadDecimalKey_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("typed");
    const QString comma = pik::system_decimal_separator().c_str();
    QTest::newRow("comma locale, keypad full stop in eR")
        << comma << "eR" << int(Qt::Key_Period) << true << ",";
    QTest::newRow("comma locale, keypad comma in eL")
        << comma << "eL" << int(Qt::Key_Comma) << true << ",";
    QTest::newRow("comma locale, keypad full stop in eUC")
        << comma << "eUC" << int(Qt::Key_Period) << true << ",";
    QTest::newRow("comma locale, keypad full stop in eI0")
        << comma << "eI0" << int(Qt::Key_Period) << true << ",";
    QTest::newRow("comma locale, main full stop stays")
        << comma << "eR" << int(Qt::Key_Period) << false << ".";
    QTest::newRow("full stop separator, keypad comma")
        << "."
        << "eTImp" << int(Qt::Key_Comma) << true << ".";
    QTest::newRow("full stop separator, main comma stays")
        << "."
        << "eTImp" << int(Qt::Key_Comma) << false << ",";
}

void TestComma::keypadDecimalKey() {
    QFETCH(QString, separator);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, typed);
    fixture.close();
    QVERIFY(fixture.open(separator.toStdString()));
    QLineEdit* edit = fixture.edit(box.toLatin1().constData());
    if (!edit->isEnabled()) fixture.find<QRadioButton>("rbE")->click();
    edit->setText("12");
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_5, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(edit->text(), "12" + typed + "5");
}

int main(int argc, char** argv) {
    // Qt knows de_DE without the system's locale data being installed.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TestComma test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comma.moc"
