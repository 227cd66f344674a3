// One first opening of the waveform window, as the program's first F2 makes
// it: the module loaded (and Qt Charts with it), the window made, filled with
// the last calculation, placed, shown and painted once. Prints the time in
// milliseconds; waveform_redraw_bench runs it afresh for every sample, since
// a module is loaded only once in a process.
//
// usage: waveform_first_open MODULE
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>

#include "ui/PIKProg.h"
#include "ui/application.h"
#include "ui/waveform_entry.h"
#include "ui/waveform_module_loader.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    configure_application(application);
    TfPIK window(".");
    window.show();
    QCoreApplication::processEvents();
    WaveformEntry* entry =
        install_waveform_entry(window, waveform_module_factory({QString::fromLocal8Bit(argv[1])}));
    window.findChild<QPushButton*>(QStringLiteral("bProcess"))->click();

    QElapsedTimer timer;
    timer.start();
    entry->open();
    auto* opened = window.findChild<QWidget*>(QStringLiteral("waveformWindow"));
    if (!opened) return 1;
    QCoreApplication::processEvents();
    opened->repaint();
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    return 0;
}
