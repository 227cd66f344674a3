// A locale whose decimal separator is a comma, read the way the program
// reads it at start-up, before the application object exists.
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

int main(int argc, char** argv) {
    // Qt knows de_DE without the system's locale data being installed.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TestComma test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comma.moc"
