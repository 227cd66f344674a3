// The waveform window's redraw after a Calculate: the analysis of the pulse,
// the new samples in the chart and a forced paint of the whole window,
// offscreen and without OpenGL. Held to 50 ms for the mains' 10002 points;
// the window's opening to 100 ms, the first one in a process (the module
// loaded) included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QPixmap>
#include <QProcess>

#include "command/calculate.h"
#include "ui/waveform_window.h"

namespace {

WaveformCalculation calculation(bool capacitor, const char* timp) {
    pik::InputTexts in = pik::initial_texts(".");
    in.TImp = timp;
    pik::PulseState state;
    const pik::CalculateResult result = pik::Calculate(state, in, {!capacitor, capacitor}, ".");
    return {state.params,
            capacitor,
            state.peak,
            QString::fromStdString(result.texts.I0),
            QString::fromStdString(result.texts.Tmax),
            {},
            QString::fromStdString(result.texts.Ready)};
}

// Two calculations in turn, so that every redraw has new points to draw.
void Redraw(benchmark::State& st, bool capacitor) {
    WaveformWindow window(".");
    window.show();
    const WaveformCalculation pulses[] = {calculation(capacitor, "10"),
                                          calculation(capacitor, "30")};
    int k = 0;
    for (auto _ : st) {
        window.showCalculation(pulses[k++ % 2]);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}

// Opening the window on a calculation: made, filled, placed, shown and
// painted once, as F2 does once the module is loaded.
void Open(benchmark::State& st) {
    QWidget main;
    main.resize(617, 388);
    main.show();
    const WaveformCalculation pulse = calculation(false, "10");
    for (auto _ : st) {
        auto* window = new WaveformWindow(".", &main);
        window->setParent(&main, Qt::Window);
        window->placeBeside(main);
        window->showCalculation(pulse);
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        delete window;
    }
}

// The first F2 of a session, each sample in a new process: module loading,
// Qt Charts' own libraries and the first paint included.
void FirstOpen(benchmark::State& st) {
    for (auto _ : st) {
        QProcess child;
        child.start(QStringLiteral(PIK_FIRST_OPEN), {QStringLiteral(PIK_WAVEFORM_MODULE)});
        bool read = false;
        const double ms = child.waitForFinished(-1) && child.exitCode() == 0
                              ? child.readAllStandardOutput().trimmed().toDouble(&read)
                              : 0;
        if (!read) {
            st.SkipWithError("waveform_first_open failed");
            break;
        }
        st.SetIterationTime(ms / 1000);
    }
}

// The paint alone, for comparison: the same window drawn again unchanged.
void Paint(benchmark::State& st) {
    WaveformWindow window(".");
    window.show();
    window.showCalculation(calculation(false, "10"));
    for (auto _ : st) benchmark::DoNotOptimize(window.grab());
}

}  // namespace

BENCHMARK_CAPTURE(Redraw, mains_10002_points, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redraw, capacitor_5002_points, true)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(Paint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
