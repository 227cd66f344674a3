// Saving from the waveform window: pictures checked as pictures by another
// renderer, saves that fail on a full disk and a read-only folder without
// touching the old file, the file name's suffix and the overwrite question,
// and the PDF report read back by poppler.
#include <sys/mount.h>

#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>

#include "curve_pixels.h"
#include "ui/qt_translations.h"
#include "ui/waveform_entry.h"
#include "ui/waveform_window.h"
#include "window_fixture.h"

namespace {

std::unique_ptr<WaveformDisplay> linkedWindow(const std::string& separator, QString&) {
    return std::make_unique<WaveformWindow>(separator);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The output of a program, or "(failed)" and why. It may take as long as it
// needs: ctest's time-out ends a suite that hangs.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return "(failed) " + process.errorString() +
               QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool inMountNamespace() { return qEnvironmentVariableIsSet("PIK_PRIVATE_MOUNTS"); }

}  // namespace

class TestWaveformSave : public QObject {
    Q_OBJECT

    WindowFixture fixture;

    WaveformWindow* waveform() {
        return fixture.window().findChild<WaveformWindow*>(QStringLiteral("waveformWindow"));
    }
    QChartView* chartView() { return waveform()->findChild<QChartView*>("waveformChart"); }
    void calculateAndOpen(bool capacitor = false) {
        fixture.find<QRadioButton>(capacitor ? "rbE" : "rbGI")->click();
        QTest::mouseClick(fixture.find("bProcess"), Qt::LeftButton);
        fixture.key(Qt::Key_F2);
        QVERIFY(waveform());
        QVERIFY(QTest::qWaitForWindowExposed(waveform(), kWindowWaitMs));
    }
    // A save that must fail: one error box with the system's reason, in Russian.
    void checkFailedSave(const QString& path, bool saved) {
        QVERIFY(!saved);
        const QList<SeenBox> boxes = fixture.boxes().take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QVERIFY2(boxes.first().text.startsWith("Не удалось сохранить файл " + path + ": "),
                 qPrintable(boxes.first().text));
        const QString reason = boxes.first().text.section(path + ": ", 1);
        QVERIFY2(reason.size() > 3 && !reason.contains("Unknown"), qPrintable(reason));
    }

  private slots:
    void initTestCase() { QVERIFY(install_qt_translations(*qApp, QLocale(QLocale::Russian))); }
    void init() {
        QVERIFY(fixture.open());
        // The window remembers its place and folder: each test starts afresh.
        QSettings(QStringLiteral("pik"), QStringLiteral("waveform-window")).clear();
        install_waveform_entry(fixture.window(), linkedWindow);
    }
    void cleanup() { fixture.close(); }

    void svgDrawsAsThePng_data();
    void svgDrawsAsThePng();
    void pngWithFigures();
    void fullDisk_data();
    void fullDisk();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void nameAndOverwrite_data();
    void nameAndOverwrite();
    void replaceOrKeep_data();
    void replaceOrKeep();
    void fileDialogFollowsTheType_data();
    void fileDialogFollowsTheType();
    void dialogOpensInTheLastFolder();
    void report();
    void qtTextsInRussian();
};

// The SVG, drawn by librsvg, against the PNG Qt draws of the same view: same
// size, the curve's pixels in the same places, and none outside the plot area.
void TestWaveformSave::svgDrawsAsThePng_data() {
    QTest::addColumn<bool>("capacitor");
    QTest::addColumn<QRectF>("zoom");  // time and current ranges; empty for the whole pulse
    QTest::newRow("mains, whole pulse") << false << QRectF();
    QTest::newRow("capacitor, whole pulse") << true << QRectF();
    // The curve leaves the view at the top and at both sides.
    QTest::newRow("mains, zoomed into the peak") << false << QRectF(5, 600, 4, 120);
    QTest::newRow("capacitor, zoomed into the swing") << true << QRectF(1, -100, 3, 300);
}

void TestWaveformSave::svgDrawsAsThePng() {
    QFETCH(bool, capacitor);
    QFETCH(QRectF, zoom);
    calculateAndOpen(capacitor);
    if (!zoom.isEmpty()) {
        for (QAbstractAxis* axis : chartView()->chart()->axes()) {
            auto* values = qobject_cast<QValueAxis*>(axis);
            if (axis->orientation() == Qt::Horizontal)
                values->setRange(zoom.left(), zoom.right());
            else
                values->setRange(zoom.top(), zoom.bottom());
        }
    }
    QTemporaryDir dir;
    QVERIFY(waveform()->savePicture(dir.filePath("pulse.png")));
    QVERIFY(waveform()->savePicture(dir.filePath("pulse.svg")));
    const QImage png(dir.filePath("pulse.png"));
    QCOMPARE(png.size(), chartView()->size() * chartView()->devicePixelRatio());
    const QString drawing = run(
        "rsvg-convert",
        {"--background-color=white", "-o", dir.filePath("drawn.png"), dir.filePath("pulse.svg")});
    QVERIFY2(!drawing.startsWith("(failed)"), qPrintable(drawing));
    const QImage drawn(dir.filePath("drawn.png"));
    QCOMPARE(drawn.size(), png.size());
    QVERIFY2(curve_matched(png, drawn, 2) > 0.95,
             qPrintable(QString::number(curve_matched(png, drawn, 2))));
    QVERIFY2(curve_matched(drawn, png, 2) > 0.95,
             qPrintable(QString::number(curve_matched(drawn, png, 2))));
    // Nothing of the curve right of the plot area, where an unclipped curve runs on.
    const QRectF plot = chartView()->chart()->plotArea();
    const QPoint corner = chartView()->mapFromScene(plot.bottomRight());
    for (int y = 0; y < corner.y(); ++y)
        for (int x = corner.x() + 3; x < drawn.width(); ++x)
            QVERIFY2(!curve_pixel(drawn.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
}

// The picture with the figures holds the chart and, beside it, more drawing.
void TestWaveformSave::pngWithFigures() {
    calculateAndOpen();
    QTemporaryDir dir;
    QVERIFY(waveform()->savePicture(dir.filePath("plain.png")));
    QVERIFY(waveform()->savePicture(dir.filePath("figures.png"), true));
    const QImage plain(dir.filePath("plain.png")), figures(dir.filePath("figures.png"));
    QVERIFY(figures.width() > plain.width() + 100);
    QCOMPARE(figures.copy(plain.rect()), plain.convertToFormat(figures.format()));
    int dark = 0;
    for (int y = 0; y < figures.height(); ++y)
        for (int x = plain.width(); x < figures.width(); ++x)
            dark += qGray(figures.pixel(x, y)) < 100;
    QVERIFY(dark > 200);  // the text of the figures
}

// A disk too full for the new file: the old one stays byte for byte and
// nothing else is left there. The suite runs in a private mount namespace
// (see CMakeLists.txt), where it mounts a small tmpfs of its own.
void TestWaveformSave::fullDisk_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG") << "keep.png";
    QTest::newRow("SVG") << "keep.svg";
    QTest::newRow("CSV") << "keep.csv";
    QTest::newRow("PDF report") << "keep.pdf";
}

void TestWaveformSave::fullDisk() {
    QFETCH(QString, file);
    QVERIFY2(inMountNamespace(), "run by ctest, which gives the suite its own mounts");
    calculateAndOpen();
    QTemporaryDir dir;
    QVERIFY(::mount("tmpfs", dir.path().toLocal8Bit(), "tmpfs", 0, "size=256k") == 0);
    const auto unmount = qScopeGuard([&] { ::umount2(dir.path().toLocal8Bit(), MNT_DETACH); });
    const QString path = dir.filePath(file);
    const QByteArray old(64 * 1024, 'x');
    QVERIFY(writeFile(path, old));
    // Filled up, with a little room left: the new file's first blocks may go in.
    QFile filler(dir.filePath("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, '\0');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QVERIFY(QFile::resize(filler.fileName(), QFileInfo(filler.fileName()).size() - 8192));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    bool saved = false;
    if (file.endsWith(".csv"))
        saved = waveform()->saveSamples(path);
    else if (file.endsWith(".pdf"))
        saved = waveform()->saveReport(path);
    else
        saved = waveform()->savePicture(path);
    checkFailedSave(path, saved);
    QCOMPARE(contents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestWaveformSave::readOnlyFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("PNG") << "keep.png";
    QTest::newRow("SVG") << "keep.svg";
    QTest::newRow("CSV") << "keep.csv";
}

// A folder mounted read-only: root too is refused there, unlike a folder
// whose permissions alone forbid writing.
void TestWaveformSave::readOnlyFolder() {
    QFETCH(QString, file);
    QVERIFY2(inMountNamespace(), "run by ctest, which gives the suite its own mounts");
    calculateAndOpen();
    QTemporaryDir dir;
    const QByteArray mountPoint = dir.path().toLocal8Bit();
    QVERIFY(::mount("tmpfs", mountPoint, "tmpfs", 0, "size=1m") == 0);
    const auto unmount = qScopeGuard([&] { ::umount2(mountPoint, MNT_DETACH); });
    const QString path = dir.filePath(file);
    QVERIFY(writeFile(path, "old contents"));
    QVERIFY(::mount(nullptr, mountPoint, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    const bool saved =
        file.endsWith(".csv") ? waveform()->saveSamples(path) : waveform()->savePicture(path);
    checkFailedSave(path, saved);
    QCOMPARE(contents(path), "old contents");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
}

// What is typed in the dialog, the type chosen there, and what is written:
// the format follows the name's suffix, a name without a known one gets the
// chosen type's, and a file already there is asked about, the answer here
// being no (the box is closed).
void TestWaveformSave::nameAndOverwrite_data() {
    QTest::addColumn<QString>("entry");  // "picture" or "samples"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("present");   // a file there before, with old contents
    QTest::addColumn<QString>("written");   // the file saved, empty if none
    QTest::addColumn<QByteArray>("magic");  // how the saved file begins
    QTest::newRow("PNG chosen, no suffix") << "picture"
                                           << "pulse" << 0 << ""
                                           << "pulse.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG chosen, no suffix") << "picture"
                                           << "pulse" << 2 << ""
                                           << "pulse.svg" << QByteArray("<?xml");
    QTest::newRow("PNG chosen, .svg typed") << "picture"
                                            << "pulse.svg" << 0 << ""
                                            << "pulse.svg" << QByteArray("<?xml");
    QTest::newRow("SVG chosen, .PNG typed") << "picture"
                                            << "pulse.PNG" << 2 << ""
                                            << "pulse.PNG" << QByteArray("\x89PNG");
    QTest::newRow("unknown suffix kept") << "picture"
                                         << "pulse.v2" << 0 << ""
                                         << "pulse.v2.png" << QByteArray("\x89PNG");
    QTest::newRow("samples, no suffix") << "samples"
                                        << "report" << 0 << ""
                                        << "report.csv" << QByteArray("t_ms,i_A");
    QTest::newRow("samples over a file, suffix added") << "samples"
                                                       << "report" << 0 << "report.csv"
                                                       << "" << QByteArray();
    QTest::newRow("picture over a file") << "picture"
                                         << "keep.png" << 0 << "keep.png"
                                         << "" << QByteArray();
    QTest::newRow("a file without the suffix is not asked about")
        << "samples"
        << "report" << 0 << "report"
        << "report.csv" << QByteArray("t_ms,i_A");
}

void TestWaveformSave::nameAndOverwrite() {
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, present);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    calculateAndOpen();
    QTemporaryDir dir;
    if (!present.isEmpty()) QVERIFY(writeFile(dir.filePath(present), "old"));
    waveform()->setSavePathAsker([&](QWidget*, const SaveQuestion&) {
        return std::optional<SaveAnswer>(SaveAnswer{dir.filePath(typed), filter});
    });
    if (entry == "picture")
        waveform()->askAndSavePicture();
    else
        waveform()->askAndSaveSamples();
    const QList<SeenBox> boxes = fixture.boxes().take();
    const bool overwrite = written.isEmpty();
    QCOMPARE(boxes.size(), overwrite ? 1 : 0);
    if (overwrite) {
        QCOMPARE(boxes.first().icon, QMessageBox::Question);
        QVERIFY(boxes.first().text.contains(dir.filePath(present)));
        QCOMPARE(contents(dir.filePath(present)), "old");
        return;
    }
    QVERIFY2(contents(dir.filePath(written)).startsWith(magic), qPrintable(written));
    if (!present.isEmpty()) QCOMPARE(contents(dir.filePath(present)), "old");
}

// The overwrite question answered: "Заменить" puts the whole new file in the
// old one's place, the same bytes a save to a new name writes; "Отмена"
// leaves the old file.
void TestWaveformSave::replaceOrKeep_data() {
    QTest::addColumn<QString>("entry");  // "picture" or "samples"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("answer");  // the button pressed
    QTest::newRow("PNG replaced") << "picture"
                                  << "keep.png" << 0 << "keep.png"
                                  << "replaceButton";
    QTest::newRow("SVG replaced") << "picture"
                                  << "keep.svg" << 0 << "keep.svg"
                                  << "replaceButton";
    QTest::newRow("PNG with figures replaced") << "picture"
                                               << "keep" << 1 << "keep.png"
                                               << "replaceButton";
    QTest::newRow("samples replaced, suffix added") << "samples"
                                                    << "report" << 0 << "report.csv"
                                                    << "replaceButton";
    QTest::newRow("PNG kept") << "picture"
                              << "keep.png" << 0 << "keep.png"
                              << "keepButton";
    QTest::newRow("samples kept") << "samples"
                                  << "report.csv" << 0 << "report.csv"
                                  << "keepButton";
}

void TestWaveformSave::replaceOrKeep() {
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, present);
    QFETCH(QString, answer);
    calculateAndOpen();
    QTemporaryDir dir;
    // Old contents longer than any new file: a new file written over the old
    // one's start, not in its place, would leave the old tail behind.
    const QByteArray old(4 * 1024 * 1024, 'o');
    QVERIFY(writeFile(dir.filePath(present), old));
    waveform()->setSavePathAsker([&](QWidget*, const SaveQuestion&) {
        return std::optional<SaveAnswer>(SaveAnswer{dir.filePath(typed), filter});
    });
    QString pressed;
    fixture.boxes().answerNext([&](QWidget* box) {
        auto* button = box->findChild<QAbstractButton*>(answer);
        if (!button) {
            box->close();
            return;
        }
        pressed = button->text();
        button->click();
    });
    if (entry == "picture")
        waveform()->askAndSavePicture();
    else
        waveform()->askAndSaveSamples();
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Question);
    QVERIFY2(!pressed.isEmpty(), "the box has no such button");
    const QByteArray now = contents(dir.filePath(present));
    if (answer == "keepButton") {
        QCOMPARE(pressed, "Отмена");
        QCOMPARE(now, old);
        return;
    }
    QCOMPARE(pressed, "Заменить");
    const QString fresh = dir.filePath("fresh." + QFileInfo(present).suffix());
    QVERIFY(entry == "picture" ? waveform()->savePicture(fresh, filter == 1)
                               : waveform()->saveSamples(fresh));
    QVERIFY(now != old);
    QCOMPARE(now, contents(fresh));
    if (present.endsWith(".png")) {
        const QImage image = QImage::fromData(now, "PNG");
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= chartView()->width());
    }
}

// Qt's own file dialog, driven as a user would: another type chosen in it
// changes the name's suffix, and the file written is of that type.
void TestWaveformSave::fileDialogFollowsTheType_data() {
    QTest::addColumn<QString>("typed");  // empty: the name the dialog offers
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QString>("name");  // shown in the dialog at the end
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("SVG chosen") << "" << QList<int>{2} << "импульс.svg" << QByteArray("<?xml");
    QTest::newRow("SVG, then PNG with figures")
        << "" << QList<int>{2, 1} << "импульс.png" << QByteArray("\x89PNG");
    QTest::newRow("typed without a suffix, SVG chosen")
        << "pulse" << QList<int>{2} << "pulse.svg" << QByteArray("<?xml");
    QTest::newRow("typed .svg, PNG chosen")
        << "pulse.svg" << QList<int>{2, 0} << "pulse.png" << QByteArray("\x89PNG");
}

void TestWaveformSave::fileDialogFollowsTheType() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, chosen);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    calculateAndOpen();
    QTemporaryDir dir;
    QSettings(QStringLiteral("pik"), QStringLiteral("waveform-window"))
        .setValue("saveFolder", dir.path());
    QString shown;
    fixture.boxes().answerNext([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* types = modal->findChild<QComboBox*>("fileTypeCombo");
        auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
        if (!dialog || !types || !edit) {
            modal->close();
            return;
        }
        if (!typed.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // Chosen by the keyboard, as a user would, so that the dialog hears of it.
        for (int index : chosen) {
            types->setFocus();
            while (types->currentIndex() != index)
                QTest::keyClick(types, types->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        }
        shown = edit->text();
        auto* buttons = modal->findChild<QDialogButtonBox*>("buttonBox");
        if (buttons && buttons->button(QDialogButtonBox::Save))
            buttons->button(QDialogButtonBox::Save)->click();
        else
            dialog->close();
    });
    waveform()->askAndSavePicture();
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(shown, name);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    QVERIFY2(contents(dir.filePath(name)).startsWith(magic), qPrintable(name));
    if (chosen.last() == 1) {
        const QImage saved(dir.filePath(name));
        QVERIFY(saved.width() > chartView()->width() + 100);  // the figures beside the chart
    }
}

void TestWaveformSave::dialogOpensInTheLastFolder() {
    calculateAndOpen();
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("pictures"));
    QStringList folders;
    waveform()->setSavePathAsker([&](QWidget*, const SaveQuestion& question) {
        folders << question.folder;
        return std::optional<SaveAnswer>(SaveAnswer{dir.filePath("pictures/a.png"), 0});
    });
    waveform()->askAndSavePicture();
    waveform()->askAndSaveSamples();  // another entry, the same folder
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders[1], dir.filePath("pictures"));
    QVERIFY(QFile::exists(dir.filePath("pictures/a.png")));
    QVERIFY(QFile::exists(dir.filePath("pictures/a.png.csv")));
}

// The report read back by poppler: one page, fonts embedded, and in its text
// the inputs as typed, the results, the status, every figure of the window,
// the program's name and version and the date.
void TestWaveformSave::report() {
    fixture.edit("eR")->setText("0.100");  // kept as typed
    calculateAndOpen();
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QVERIFY(waveform()->saveReport(path));
    const QString info = run("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QStringList fonts = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts) {
        // name type encoding emb sub uni object ID: emb is the fourth column from the end.
        const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == "yes", qPrintable(font));
    }
    const QString text = run("pdftotext", {"-layout", path, "-"}).simplified();
    QStringList expected{"PIK " + QString(PIK_EXPECTED_VERSION),
                         QDate::currentDate().toString("dd.MM.yyyy"),
                         "Сопротивление, Ом 0.100",
                         "Действующее напряжение сети, В 220",
                         fixture.edit("eI0")->text(),
                         fixture.edit("eTmax")->text(),
                         fixture.edit("eReady")->text()};
    for (QLabel* value : waveform()->findChildren<QLabel*>()) {
        if (value->objectName().endsWith("Value")) expected << value->text();
    }
    QVERIFY(expected.size() > 10);
    for (const QString& piece : expected)
        QVERIFY2(text.contains(piece.simplified()), qPrintable(piece + " not in: " + text));
    QVERIFY(!text.contains("Емкость батареи"));  // only the source that ran
}

// With Qt's translations loaded, Qt's own texts are Russian: a box's context
// menu and the file dialog's buttons.
void TestWaveformSave::qtTextsInRussian() {
    QMenu* menu = fixture.edit("eR")->createStandardContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().remove('&').section('\t', 0, 0);
    delete menu;
    QVERIFY2(texts.contains("Копировать") && texts.contains("Вставить"),
             qPrintable(texts.join('|')));
    QFileDialog dialog(&fixture.window());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList buttons;
    for (QPushButton* push : dialog.findChildren<QPushButton*>())
        buttons << push->text().remove('&');
    QVERIFY2(buttons.contains("Сохранить") && buttons.contains("Отмена"),
             qPrintable(buttons.join('|')));
}

QTEST_MAIN(TestWaveformSave)
#include "tst_waveform_save.moc"
