// The application title a program file gives: the caption of the error box.
#include <QTest>

#include "ui/application.h"

// Qt Test calls title() once for each row of title_data(), which pairs a program file's name with
// the caption expected from application_title().
class TestTitle : public QObject {
    Q_OBJECT

  private slots:
    void title_data();
    void title();
};

void TestTitle::title_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case with two extensions") << "CALC.NEW.EXE"
                                                    << "Calc";
    QTest::newRow("plain lower case") << "pik"
                                      << "Pik";
    QTest::newRow("folder dropped") << "/usr/local/bin/pik"
                                    << "Pik";
    // The folder must go before the name is cut at its first full stop; cut first, this path would
    // leave nothing.
    QTest::newRow("relative folder with a full stop") << "./build.ui/PIK.exe"
                                                      << "Pik";
    QTest::newRow("mixed case") << "pikProg"
                                << "Pikprog";
    QTest::newRow("digits and underscores") << "TST_2B.x"
                                            << "Tst_2b";
    // Changing the case of ASCII letters alone would fail here.
    QTest::newRow("Cyrillic") << "рАСЧЕТ.bin"
                              << "Расчет";
    // An empty title is the expected result, with no fallback to the file name.
    QTest::newRow("nothing before the full stop") << ".hidden"
                                                  << "";
    QTest::newRow("trailing full stop") << "PIK."
                                        << "Pik";
}

void TestTitle::title() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(application_title(file), title);
}

// No application object is created, so application_title() has to work without one.
QTEST_APPLESS_MAIN(TestTitle)
#include "tst_title.moc"
