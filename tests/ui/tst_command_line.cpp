// The window program's command line, run as a process with no display at
// all: the answers that must come without a window system.
#include <QProcess>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void answers_data();
    void answers();
};

void TestCommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");  // a file for stdout; empty to read it
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("inStdout");
    QTest::addColumn<QStringList>("inStderr");
    QTest::addColumn<QString>("display");  // VARIABLE=value naming a display, or empty

    const QStringList none;
    // Pieces of text that the help must contain; their order and the wording between them are left
    // open.
    const QStringList helpTexts{"pik-calc", "-platform", "-style",    "-stylesheet",
                                "-display", "own style", "--version", "F2"};
    QTest::newRow("no display") << none << "" << 1 << none
                                << QStringList({"no display", "xvfb-run", "pik-calc"}) << "";
    // The macro must be a string literal, as it is joined to its neighbours at compile time. The
    // newline after it makes a longer version number fail, although the check only looks for a
    // part.
    QTest::newRow("--version") << QStringList({"--version"}) << "" << 0
                               << QStringList({"pik " PIK_EXPECTED_VERSION "\n"}) << none << "";
    QTest::newRow("-v") << QStringList({"-v"}) << "" << 0
                        << QStringList({"pik " PIK_EXPECTED_VERSION "\n"}) << none << "";
    QTest::newRow("--help") << QStringList({"--help"}) << "" << 0 << helpTexts << none << "";
    // "Fusion" must be taken as the value of -style. Read as an argument of its own, it would end
    // with status 64 like "file.txt" below.
    QTest::newRow("-h with a Qt option")
        << QStringList({"-style", "Fusion", "-h"}) << "" << 0 << helpTexts << none << "";
    QTest::newRow("unknown option") << QStringList({"--sise=3"}) << "" << 64 << none
                                    << QStringList({"sise", "Try 'pik --help'."}) << "";
    QTest::newRow("an argument") << QStringList({"file.txt"}) << "" << 64 << none
                                 << QStringList({"file.txt", "Try 'pik --help'."}) << "";
    // On Linux, writes to /dev/full fail as if the disk had no space left. The program must notice
    // this and not report success.
    QTest::newRow("--version to a full disk")
        << QStringList({"--version"}) << "/dev/full" << 74 << none << QStringList({"write"}) << "";
    // Named but not there: no server listens on display 191, nor at that socket.
    QTest::newRow("unreachable X display")
        << none << "" << 1 << none << QStringList({"display :191", "pik-calc"}) << "DISPLAY=:191";
    QTest::newRow("unreachable Wayland display")
        << none << "" << 1 << none << QStringList({"display /nonexistent/wayland-9", "pik-calc"})
        << "WAYLAND_DISPLAY=/nonexistent/wayland-9";
}

void TestCommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QStringList, inStdout);
    QFETCH(QStringList, inStderr);
    QFETCH(QString, display);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tester's own session must not leak in: either display variable could lead to a real
    // display, and QT_QPA_PLATFORM could choose a platform that needs none.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    // Splits at the first equals sign: "DISPLAY=:191" sets DISPLAY to ":191".
    if (!display.isEmpty()) environment.insert(display.section('=', 0, 0), display.section('=', 1));
    QProcess pik;
    pik.setProcessEnvironment(environment);
    if (!output.isEmpty()) pik.setStandardOutputFile(output);
    pik.start(QStringLiteral(PIK_PROGRAM), arguments);
    // False if the program could not start or still runs after 20 seconds, as it would with a
    // window open.
    QVERIFY(pik.waitForFinished(20000));

    const QString out = QString::fromUtf8(pik.readAllStandardOutput());
    const QString err = QString::fromUtf8(pik.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(pik.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pik.exitCode(), status);
    for (const QString& text : inStdout) QVERIFY2(out.contains(text), qPrintable(out));
    for (const QString& text : inStderr) QVERIFY2(err.contains(text), qPrintable(err));
    // An empty list demands silence: errors must leave stdout empty, and help and version must
    // leave stderr empty.
    if (inStdout.isEmpty()) QCOMPARE(out, QString());
    if (inStderr.isEmpty()) QCOMPARE(err, QString());
    // Each message is one line, the usage hint aside.
    if (status == 1) QCOMPARE(err.count(QLatin1Char('\n')), 1);
}

// This program needs no application object: QProcess can wait for its child without a running
// event loop.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
