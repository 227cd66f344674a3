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

    void fullStopTextsAreNotNumbers();
    void commaTextsCalculate();
};

// eR is converted first, so its full stop is the one reported.
void TestComma::fullStopTextsAreNotNumbers() {
    QVERIFY(fixture.tabTo("eR"));
    fixture.key(Qt::Key_Return);
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, "'0.1' is not a valid floating point value.");
    QCOMPARE(fixture.edit("eI0")->text(), "");
}

void TestComma::commaTextsCalculate() {
    for (const auto& [box, text] :
         {std::pair{"eR", "0,1"}, {"eL", "0,001"}, {"eRi", "0,25"}, {"eRiC", "0,15"}})
        fixture.edit(box)->setText(text);
    QVERIFY(fixture.tabTo("eR"));
    fixture.key(Qt::Key_Return);
    QCOMPARE(fixture.edit("eI0")->text(), "696,6");
    QCOMPARE(fixture.edit("eTmax")->text(), "7,1");
    QCOMPARE(fixture.edit("eReady")->text(), "Готов ...");
}

int main(int argc, char** argv) {
    // Qt knows de_DE without the system's locale data being installed.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TestComma test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comma.moc"
