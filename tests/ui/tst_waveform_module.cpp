// The waveform module as the program loads it on the first F2: a missing or
// damaged file is an error box naming the file and the reason, and the main
// window goes on calculating; a sound module opens the window.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/waveform_entry.h"
#include "ui/waveform_module_loader.h"
#include "window_fixture.h"

namespace {

// A file that can't be opened gives a null array, which the size check in damaged_data() turns
// into a failure.
QByteArray module_bytes() {
    QFile file(QStringLiteral(PIK_WAVEFORM_MODULE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray no_entry_bytes() {
    QFile file(QStringLiteral(PIK_NO_ENTRY_MODULE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs init() and cleanup() around each data row, so each damaged file meets a newly
// opened fixture with its own module factory.
class TestWaveformModule : public QObject {
    Q_OBJECT

    WindowFixture fixture;

  private slots:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void damaged_data();
    void damaged();
    void sound();
};

void TestWaveformModule::damaged_data() {
    QTest::addColumn<QByteArray>("bytes");  // the module file's contents; null for no file
    QTest::addColumn<QString>("reason");
    const QByteArray module = module_bytes();
    // Guards the edits and cuts below: bytes 16 to 19 must exist, and left(8192) must really
    // shorten the file.
    QVERIFY(module.size() > 100000);
    QByteArray otherMachine = module;
    // The field is two bytes, low byte first, so 0x28 and 0 make 0x0028. The rest of the module
    // stays intact, leaving the processor as the one thing to object to.
    otherMachine[18] = char(0x28);  // e_machine: ARM
    otherMachine[19] = 0;
    QByteArray executable = module;
    executable[16] = 2;  // e_type: ET_EXEC
    QTest::newRow("missing") << QByteArray() << "модуль не найден";
    // Empty but not null: damaged() writes a file of zero length for this row, while the null
    // array above writes none.
    QTest::newRow("empty") << QByteArray("") << "файл пуст";
    QTest::newRow("text") << QByteArray("not a library\n") << "нет заголовка ELF";
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    QTest::newRow("ELF magic alone") << QByteArray(
                                            "\x7f"
                                            "ELF")
                                     << "нет заголовка ELF";
    QTest::newRow("cut in half") << module.left(module.size() / 2) << "файл обрезан";
    QTest::newRow("cut in its code") << module.left(8192) << "файл обрезан";
    // Loses just the last 64 bytes, so a check that looks only at the start of the file would miss
    // it.
    QTest::newRow("section table cut") << module.left(module.size() - 64) << "файл обрезан";
    QTest::newRow("another processor") << otherMachine << "другой архитектуры";
    QTest::newRow("not a shared library") << executable << "не разделяемая библиотека";
    QTest::newRow("no entry point")
        << no_entry_bytes() << "нет точки входа pik_create_waveform_display";
}

void TestWaveformModule::damaged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("libpik_waveform.so");
    if (!bytes.isNull()) {
        // The file is closed at the end of this block, which flushes the bytes to disk before F2
        // makes the loader read them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The only path offered, so no sound copy elsewhere can stand in for the damaged one.
    install_waveform_entry(fixture.window(), waveform_module_factory({path}));
    fixture.key(Qt::Key_F2);
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    QVERIFY2(boxes.first().text.startsWith("Окно формы импульса тока не открылось: "),
             qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(path), qPrintable(boxes.first().text));
    QVERIFY2(boxes.first().text.contains(reason), qPrintable(boxes.first().text));
    // A refused module must not leave a window behind, not even a hidden one.
    QVERIFY(!fixture.window().findChild<QWidget*>("waveformWindow"));
    QTest::mouseClick(fixture.find("bProcess"), Qt::LeftButton);
    QCOMPARE(fixture.edit("eI0")->text(), "696.6");
}

// The first path that exists is the one loaded.
void TestWaveformModule::sound() {
    // The missing first path must be passed over without an error box, since the second one
    // exists.
    install_waveform_entry(fixture.window(),
                           waveform_module_factory({"/nonexistent/libpik_waveform.so",
                                                    QStringLiteral(PIK_WAVEFORM_MODULE)}));
    fixture.key(Qt::Key_F2);
    QVERIFY(fixture.boxes().take().isEmpty());
    QWidget* window = fixture.window().findChild<QWidget*>("waveformWindow");
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, kWindowWaitMs));
}

QTEST_MAIN(TestWaveformModule)
#include "tst_waveform_module.moc"
