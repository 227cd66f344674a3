// The waveform window: how it opens, how it follows Calculate, its figures,
// its view of the pulse, and saving the picture and the samples.
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>

#include "ui/waveform_entry.h"
#include "ui/waveform_info.h"
#include "ui/waveform_window.h"
#include "window_fixture.h"

namespace {

constexpr char kTitle[] = "Форма импульса тока";

// The window from the library the suite links, where the program loads it.
std::unique_ptr<WaveformDisplay> linkedWindow(const std::string& separator, QString&) {
    return std::make_unique<WaveformWindow>(separator);
}

// One set of input texts, with the full stop as separator; a test that runs
// under another separator swaps it in.
struct Inputs {
    bool capacitor = false;
    QString R = "0.1", L = "0.001", Ed = "220", Ri = "0.25", TImp = "10";
    QString C = "1000", UC = "300", RiC = "0.15";
};

}  // namespace

Q_DECLARE_METATYPE(Inputs)

class TestWaveform : public QObject {
    Q_OBJECT

    WindowFixture fixture;

    QWidget* waveformWindow() { return fixture.find<QWidget>("waveformWindow"); }
    WaveformWindow* waveform() { return dynamic_cast<WaveformWindow*>(waveformWindow()); }
    QChartView* chartView() { return waveformWindow()->findChild<QChartView*>("waveformChart"); }
    QLineSeries* curve() { return qobject_cast<QLineSeries*>(chartView()->chart()->series()[0]); }
    QList<QPointF> marker(int index) {
        return qobject_cast<QScatterSeries*>(chartView()->chart()->series()[index])->points();
    }
    QCategoryAxis* axis(const char* name) {
        for (QAbstractAxis* axis : chartView()->chart()->axes())
            if (axis->objectName() == QLatin1String(name))
                return qobject_cast<QCategoryAxis*>(axis);
        return nullptr;
    }
    QString figure(const char* name) {
        const auto* label = waveformWindow()->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
    }
    QString status() { return waveformWindow()->findChild<QLabel*>("waveformStatus")->text(); }

    void type(const Inputs& in, const QString& separator = ".") {
        fixture.find<QRadioButton>(in.capacitor ? "rbE" : "rbGI")->click();
        const std::pair<const char*, QString> texts[] = {
            {"eR", in.R},       {"eL", in.L}, {"eEd", in.Ed}, {"eRi", in.Ri},
            {"eTImp", in.TImp}, {"eC", in.C}, {"eUC", in.UC}, {"eRiC", in.RiC}};
        for (const auto& [name, text] : texts)
            fixture.edit(name)->setText(QString(text).replace('.', separator));
    }
    void calculate() { QTest::mouseClick(fixture.find("bProcess"), Qt::LeftButton); }
    void openWithF2() {
        fixture.key(Qt::Key_F2);
        QVERIFY(waveformWindow());
        QVERIFY(QTest::qWaitForWindowExposed(waveformWindow(), kWindowWaitMs));
    }
    // The context menu of `box` as a right click opens it.
    QMenu* contextMenu(const char* box) {
        QWidget* edit = fixture.edit(box);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                edit->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(edit, &event);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
        return nullptr;
    }
    void checkSettledEnd();

  private slots:
    void init() {
        QVERIFY(fixture.open());
        // The window remembers its place and folder: each test starts afresh.
        QSettings(QStringLiteral("pik"), QStringLiteral("waveform-window")).clear();
        install_waveform_entry(fixture.window(), linkedWindow);
    }
    void cleanup() { fixture.close(); }

    void opens_data();
    void opens();
    void windowThatCannotBeMade();
    void nothingToShowYet();
    void showsTheLastCalculation();
    void figures_data();
    void figures();
    void wholePulseSpanAndBank_data();
    void wholePulseSpanAndBank();
    void clearEmpties();
    void keyboard();
    void resultBoxesTellOfF2();
    void separatorInFiguresAndAxes();
    void beyondTheChartsRange();
    void unavailableFigures();
    void followsCalculate();
    void failedCheckClears();
    void errorKeeps();
    void zoomAndFullView();
    void escape();
    void saves_data();
    void saves();
    void failedSave_data();
    void failedSave();
};

// F2 and the menu entry open one window; asking again raises the same one.
void TestWaveform::opens_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus");  // the control that has the focus, if not the first
    QTest::newRow("F2") << "F2"
                        << "";
    QTest::newRow("F2 in eR") << "F2"
                              << "eR";
    QTest::newRow("F2 on rbGI") << "F2"
                                << "rbGI";
    QTest::newRow("F2 on bbExit") << "F2"
                                  << "bbExit";
    QTest::newRow("F2 in eReady") << "F2"
                                  << "eReady";
    QTest::newRow("eI0 context menu") << "eI0"
                                      << "";
    QTest::newRow("eTmax context menu") << "eTmax"
                                        << "";
}

void TestWaveform::opens() {
    QFETCH(QString, how);
    QFETCH(QString, focus);
    const auto open = [&] {
        if (!focus.isEmpty()) QVERIFY(fixture.tabTo(focus.toLatin1().constData()));
        if (how == "F2") {
            fixture.key(Qt::Key_F2);
            return;
        }
        QMenu* menu = contextMenu(how.toLatin1().constData());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        // The box's own entries stay, the new one comes after them.
        QVERIFY(actions.size() > 2);
        QCOMPARE(actions.last()->text(), "Форма импульса тока...");
        QVERIFY(std::any_of(actions.begin(), actions.end() - 1,
                            [](QAction* a) { return !a->isSeparator() && !a->text().isEmpty(); }));
        actions.last()->trigger();
        menu->close();
    };
    open();
    QWidget* window = waveformWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window, kWindowWaitMs));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), kTitle);
    QVERIFY(!window->isModal());

    fixture.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window(), kWindowWaitMs));
    open();
    QCOMPARE(fixture.window().findChildren<QWidget*>("waveformWindow").size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(window, kWindowWaitMs));
}

// A module that cannot be loaded is reported, and the main window goes on.
void TestWaveform::windowThatCannotBeMade() {
    fixture.close();
    QVERIFY(fixture.open());
    install_waveform_entry(fixture.window(), [](const std::string&, QString& error) {
        error = "no module here";
        return std::unique_ptr<WaveformDisplay>();
    });
    fixture.key(Qt::Key_F2);
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, "Окно формы импульса тока не открылось: no module here.");
    QVERIFY(!waveformWindow());
    calculate();
    QCOMPARE(fixture.edit("eI0")->text(), "696.6");
}

void TestWaveform::nothingToShowYet() {
    openWithF2();
    QVERIFY(status().contains("Нечего показать"));
    QVERIFY(waveformWindow()->findChild<QLabel*>("waveformStatus")->isVisible());
    QCOMPARE(curve()->count(), 0);
    for (const char* name : {"savePictureButton", "saveSamplesButton", "fullViewButton"})
        QVERIFY(!waveformWindow()->findChild<QPushButton*>(name)->isEnabled());
}

// A window opened after a Calculate shows that calculation.
void TestWaveform::showsTheLastCalculation() {
    calculate();
    openWithF2();
    QCOMPARE(curve()->count(), 10002);
    QCOMPARE(figure("gridPeakValue"), "696.6 А при 7.1 мсек");
    QVERIFY(!waveformWindow()->findChild<QLabel*>("waveformStatus")->isVisible());
}

// Figures against values computed independently of the program: the exact
// maxima of the closed forms, their integrals, and the capacitor's energy
// balance (Rt I2t = C UC^2 / 2, Q = C UC, once the discharge has died out).
void TestWaveform::figures_data() {
    QTest::addColumn<Inputs>("in");
    QTest::addColumn<int>("points");
    QTest::addColumn<QStringList>("expected");  // name=text pairs
    Inputs mains30;
    mains30.TImp = "30";
    Inputs oscillatory;
    oscillatory.capacitor = true;
    Inputs critical = oscillatory;
    critical.R = "1.85";
    Inputs overdamped = oscillatory;
    overdamped.R = "5";

    QTest::newRow("mains 10 ms") << Inputs{} << 10002
                                 << QStringList{"gridPeakValue=696.6 А при 7.1 мсек",
                                                "exactPeakValue=696.7 А при 7.133 мсек",
                                                "i2tValue=3503 А²·с",
                                                "chargeValue=8.911 Кл",
                                                "loadEnergyValue=350.3 Дж",
                                                "regimeValue=сеть 50 Гц"};
    QTest::newRow("mains 30 ms") << mains30 << 10002
                                 << QStringList{"exactPeakValue=710.7 А при 27.05 мсек",
                                                "i2tValue=7140 А²·с", "loadEnergyValue=714 Дж"};
    QTest::newRow("capacitor oscillatory") << oscillatory << 5002
                                           << QStringList{"exactPeakValue=250.1 А при 1.457 мсек",
                                                          "i2tValue=180 А²·с",
                                                          "chargeValue=0.3 Кл",
                                                          "loadEnergyValue=18 Дж",
                                                          "regimeValue=колебательный",
                                                          "zetaValue=0.125",
                                                          "bankEnergyValue=45 Дж"};
    // Rt = 2 ohm is critical: the peak 2 UC / (e Rt) at 2 L / Rt.
    QTest::newRow("capacitor critical") << critical << 5002
                                        << QStringList{"exactPeakValue=110.4 А при 1 мсек",
                                                       "i2tValue=22.5 А²·с",
                                                       "loadEnergyValue=41.63 Дж",
                                                       "chargeValue=0.3 Кл",
                                                       "zetaValue=1",
                                                       "bankEnergyValue=45 Дж"};
    // Rt = 5.15 ohm: the load takes R / Rt of the bank's 45 J.
    QTest::newRow("capacitor overdamped")
        << overdamped << 5002 << QStringList{"i2tValue=8.738 А²·с", "loadEnergyValue=43.69 Дж",
                                             "chargeValue=0.3 Кл",  "regimeValue=апериодический",
                                             "zetaValue=2.575",     "bankEnergyValue=45 Дж"};
}

void TestWaveform::figures() {
    QFETCH(Inputs, in);
    QFETCH(int, points);
    QFETCH(QStringList, expected);
    type(in);
    calculate();
    openWithF2();
    QCOMPARE(curve()->count(), points);
    for (const QString& pair : expected) {
        const QStringList parts = pair.split('=');
        QCOMPARE(figure(parts[0].toLatin1().constData()), parts[1]);
    }
    const bool hasCapacitorFigures = waveformWindow()->findChild<QLabel*>("zetaValue") != nullptr;
    QCOMPARE(hasCapacitorFigures, in.capacitor);
    // The grid peak is a point of the curve; the exact peak is no lower.
    const QList<QPointF> grid = marker(1), exact = marker(2);
    QCOMPARE(grid.size(), 1);
    QCOMPARE(exact.size(), 1);
    QVERIFY(curve()->points().contains(grid.first()));
    QVERIFY(exact.first().y() >= grid.first().y());
    // The exact peak lies within a grid step of the grid's best point.
    const QList<QPointF> all = curve()->points();
    QVERIFY(std::fabs(exact.first().x() - grid.first().x()) <= all[1].x() - all[0].x());
    checkSettledEnd();
}

// The whole pulse's figures, the span's where they differ, and the bank's
// reversal and reverse current, against closed forms computed apart (mpmath):
// for a discharge with attenuation a and ringing wd the current
// UC / (wd L) e^(-a t) sin(wd t) reverses by e^(-a pi / wd), and the bank's
// energy all goes into Rt, I2t = C UC^2 / (2 Rt).
void TestWaveform::wholePulseSpanAndBank_data() {
    QTest::addColumn<Inputs>("in");
    QTest::addColumn<QStringList>("expected");  // name=text, or name~number (to 1e-3)
    QTest::addColumn<QStringList>("absent");
    Inputs oscillatory;
    oscillatory.capacitor = true;
    Inputs light = oscillatory;  // 50 periods of the grid hold only part of it
    light.R = "0.001";
    light.RiC = "0.0001";
    Inputs overdamped = oscillatory;
    overdamped.R = "5";
    QTest::newRow("oscillatory") << oscillatory
                                 << QStringList{"reversalValue=67.31 % от Uc",
                                                "reverseCurrentValue=-168.3 А при 4.623 мсек",
                                                "i2tValue~180", "chargeValue~0.3"}
                                 << QStringList{"spanI2tValue", "spanNoteValue"};
    QTest::newRow("lightly damped, beyond the span")
        << light
        << QStringList{"i2tValue~40909.09", "chargeValue~0.3", "reversalValue=99.83 % от Uc",
                       "reverseCurrentValue=-299.2 А при 4.712 мсек", "spanNoteValue~"}
        << QStringList{};
    QTest::newRow("overdamped") << overdamped
                                << QStringList{"reversalValue=0 % от Uc",
                                               "reverseCurrentValue=нет: разряд апериодический"}
                                << QStringList{"spanNoteValue"};
    QTest::newRow("mains") << Inputs{} << QStringList{"regimeValue=сеть 50 Гц"}
                           << QStringList{"reversalValue", "reverseCurrentValue", "spanNoteValue"};
}

void TestWaveform::wholePulseSpanAndBank() {
    QFETCH(Inputs, in);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    type(in);
    calculate();
    QCOMPARE(fixture.edit("eReady")->text().contains("Введите"), false);
    openWithF2();
    const auto number = [this](const char* name) {
        return figure(name).section(' ', 0, 0).toDouble();
    };
    for (const QString& item : expected) {
        const bool approximate = item.contains('~');
        const QStringList parts = item.split(approximate ? '~' : '=');
        const QByteArray name = parts[0].toLatin1();
        QVERIFY2(waveformWindow()->findChild<QLabel*>(parts[0]), name.constData());
        if (!approximate)
            QCOMPARE(figure(name.constData()), parts[1]);
        else if (!parts[1].isEmpty())
            QVERIFY2(std::fabs(number(name.constData()) / parts[1].toDouble() - 1) < 1e-3,
                     qPrintable(figure(name.constData())));
    }
    for (const QString& name : absent)
        QVERIFY2(!waveformWindow()->findChild<QLabel*>(name), qPrintable(name));
    // The span's I2t, where shown, is part of the whole pulse's.
    if (waveformWindow()->findChild<QLabel*>("spanI2tValue"))
        QVERIFY(number("spanI2tValue") < number("i2tValue"));
    // The ratings: I2t over the first 10 ms is part of the whole, and the
    // equivalent half-sine of 10 ms has the same I2t: Ipk^2 t / 2.
    const double i2t10 = number("i2t10msValue");
    QVERIFY(i2t10 > 0 && i2t10 <= number("i2tValue") * (1 + 1e-3));
    QVERIFY(std::fabs(number("halfSine10msValue") / std::sqrt(2 * i2t10 / 0.010) - 1) < 2e-3);
}

// "Очистить" in the main window leaves the waveform window with nothing to show.
void TestWaveform::clearEmpties() {
    calculate();
    openWithF2();
    QVERIFY(curve()->count() > 0);
    QTest::mouseClick(fixture.find("bClear"), Qt::LeftButton);
    QCOMPARE(curve()->count(), 0);
    QVERIFY(status().contains("Нечего показать"));
    QVERIFY(!waveformWindow()->findChild<QLabel*>("exactPeakValue"));
    for (const char* name : {"savePictureButton", "saveSamplesButton", "saveReportButton"})
        QVERIFY(!waveformWindow()->findChild<QPushButton*>(name)->isEnabled());
    // Opened again after a Clear it stays empty.
    QTest::keyClick(waveformWindow()->windowHandle(), Qt::Key_Escape);
    fixture.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window(), kWindowWaitMs));
    openWithF2();
    QCOMPARE(curve()->count(), 0);
}

// The first focus on the chart, which has a name for screen readers and
// takes the zoom keys; Tab goes on left to right; Enter presses the focused
// button under Qt's own theme too.
void TestWaveform::keyboard() {
    calculate();
    openWithF2();
    QVERIFY(QTest::qWaitForWindowActive(waveformWindow(), kWindowWaitMs));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCOMPARE(focus->objectName(), "waveformChart");
    QVERIFY(!focus->accessibleName().isEmpty());
    QCategoryAxis* time = axis("timeAxis");
    const double fullEnd = time->max();
    QTest::keyClick(focus, Qt::Key_Plus);
    QVERIFY(time->max() - time->min() < fullEnd * 0.6);
    QTest::keyClick(focus, Qt::Key_Minus);
    QTest::keyClick(focus, Qt::Key_Minus);
    QVERIFY(time->max() - time->min() > fullEnd * 1.5);
    QTest::keyClick(focus, Qt::Key_Home);
    QCOMPARE(time->min(), 0.0);
    QCOMPARE(time->max(), fullEnd);
    QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(focus, Qt::Key_0);
    QCOMPARE(time->max(), fullEnd);
    QStringList order;
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"fullViewButton", "savePictureButton", "saveSamplesButton",
                                 "saveReportButton", "closeButton"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!waveformWindow()->isVisible(), kWindowWaitMs);
}

void TestWaveform::resultBoxesTellOfF2() {
    for (const char* box : {"eI0", "eTmax"})
        QCOMPARE(fixture.edit(box)->toolTip(), "Форма импульса тока: F2");
}

// The full view ends where the pulse stays below 1 % of its largest magnitude.
void TestWaveform::checkSettledEnd() {
    const QList<QPointF> points = curve()->points();
    double largest = 0;
    for (const QPointF& p : points) largest = std::max(largest, std::fabs(p.y()));
    const double end = axis("timeAxis")->max();
    QCOMPARE(axis("timeAxis")->min(), 0.0);
    int beforeEnd = -1;
    for (int k = 0; k < points.size(); ++k) {
        if (points[k].x() > end) QVERIFY(std::fabs(points[k].y()) < 0.01 * largest);
        if (points[k].x() < end) beforeEnd = k;
    }
    QVERIFY(beforeEnd >= 0);
    if (end < points.last().x()) QVERIFY(std::fabs(points[beforeEnd].y()) >= 0.01 * largest);
    QVERIFY(end < points.last().x() / 2);  // these pulses all settle early in the span
}

void TestWaveform::separatorInFiguresAndAxes() {
    fixture.close();
    QVERIFY(fixture.open(","));
    install_waveform_entry(fixture.window(), linkedWindow);
    type(Inputs{}, ",");
    calculate();
    openWithF2();
    QCOMPARE(figure("exactPeakValue"), "696,7 А при 7,133 мсек");
    QCOMPARE(figure("chargeValue"), "8,911 Кл");
    // Ticks with fractions: a view of part of the rise.
    axis("timeAxis")->setRange(7, 7.5);
    axis("currentAxis")->setRange(690, 697.5);
    const QStringList ticks =
        axis("currentAxis")->categoriesLabels() + axis("timeAxis")->categoriesLabels();
    QVERIFY(ticks.size() > 4);
    QVERIFY(ticks.contains("7,1"));
    for (const QString& tick : ticks) QVERIFY2(!tick.contains('.'), qPrintable(tick));
}

// Extended precision calculates a pulse that double, the chart's precision,
// cannot hold: the figures and the samples stay, the curve does not.
void TestWaveform::beyondTheChartsRange() {
    Inputs huge;
    huge.capacitor = true;
    huge.L = "1e-700";
    huge.R = "1e-400";
    huge.RiC = "1e-400";
    type(huge);
    calculate();
    QCOMPARE(fixture.edit("eI0")->text(), "9.487E350");
    openWithF2();
    QCOMPARE(curve()->count(), 0);
    QVERIFY(waveformWindow()->findChild<QLabel*>("waveformStatus")->isVisible());
    QVERIFY(!status().isEmpty());
    // UC sqrt(C/L) for a discharge this lightly damped.
    QVERIFY(figure("exactPeakValue").startsWith("9.487E350 А при "));
    QVERIFY(!waveformWindow()->findChild<QPushButton*>("savePictureButton")->isEnabled());
    QVERIFY(waveformWindow()->findChild<QPushButton*>("saveSamplesButton")->isEnabled());
    QTemporaryDir dir;
    QVERIFY(waveform()->saveSamples(dir.filePath("huge.csv")));
    QFile written(dir.filePath("huge.csv"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().count('\n'), 5002 + 1);
}

// A value the analysis could not compute shows why, in place of a number.
void TestWaveform::unavailableFigures() {
    pik::PulseAnalysis analysis;
    analysis.capacitor = true;
    analysis.regime = pik::PulseRegime::Oscillatory;
    analysis.exact_peak_current_A = {std::nullopt, "Floating point overflow"};
    analysis.exact_peak_time_s = {0.001L, {}};
    analysis.i2t_A2s = {std::nullopt, "Floating point overflow"};
    analysis.charge_C = {0.3L, {}};
    analysis.zeta = {0.125L, {}};
    const WaveformCalculation calculation{{}, true, {}, "1E2470", "1.5", {}, {}};
    QMap<QString, QString> shown;
    for (const InfoLine& line : info_lines(calculation, analysis, ","))
        shown[line.name] = line.value;
    QCOMPARE(shown["exactPeakValue"], "не вычислено: Floating point overflow");
    QCOMPARE(shown["i2tValue"], "не вычислено: Floating point overflow");
    QCOMPARE(shown["chargeValue"], "0,3 Кл");
    QCOMPARE(shown["zetaValue"], "0,125");
    QCOMPARE(shown["gridPeakValue"], "1E2470 А при 1.5 мсек");
}

// Every Calculate while the window is open redraws it.
void TestWaveform::followsCalculate() {
    openWithF2();
    calculate();
    QCOMPARE(curve()->count(), 10002);
    Inputs capacitor;
    capacitor.capacitor = true;
    type(capacitor);
    calculate();
    QCOMPARE(curve()->count(), 5002);
    QCOMPARE(figure("gridPeakValue"),
             fixture.edit("eI0")->text() + " А при " + fixture.edit("eTmax")->text() + " мсек");
    QCOMPARE(figure("zetaValue"), "0.125");
}

void TestWaveform::failedCheckClears() {
    calculate();
    openWithF2();
    fixture.edit("eR")->setText("0");
    calculate();
    QCOMPARE(curve()->count(), 0);
    QCOMPARE(marker(1).size(), 0);
    QCOMPARE(status(), fixture.edit("eReady")->text());
    QCOMPARE(status(), "Введите сопротивление > 0");
    QVERIFY(!waveformWindow()->findChild<QLabel*>("exactPeakValue"));
    QVERIFY(!waveformWindow()->findChild<QPushButton*>("saveSamplesButton")->isEnabled());
}

// A text that is not a number leaves the window as it was, like the boxes.
void TestWaveform::errorKeeps() {
    calculate();
    openWithF2();
    const QList<QPointF> before = curve()->points();
    const QString exact = figure("exactPeakValue");
    fixture.edit("eR")->setText("abc");
    calculate();
    QCOMPARE(fixture.boxes().take().size(), 1);
    QCOMPARE(curve()->points(), before);
    QCOMPARE(figure("exactPeakValue"), exact);
}

// A zoom into part of the pulse, and back by the button or a right click.
void TestWaveform::zoomAndFullView() {
    calculate();
    openWithF2();
    QCategoryAxis* time = axis("timeAxis");
    const double fullEnd = time->max();
    const QList<QString> fullTicks = time->categoriesLabels();
    const QRectF plot = chartView()->chart()->plotArea();
    QWidget* viewport = chartView()->viewport();
    for (int back = 0; back < 2; ++back) {
        // A rectangle over the first tenth of the plot, dragged with the mouse.
        const QPoint from = chartView()->mapFromScene(plot.topLeft() + QPointF(1, 1));
        const QPoint to =
            chartView()->mapFromScene(QPointF(plot.left() + plot.width() / 10, plot.bottom() - 1));
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QVERIFY(time->max() < fullEnd / 5);
        QVERIFY(time->categoriesLabels() != fullTicks);  // the ticks follow the zoom
        if (back == 0) {
            QTest::mouseClick(waveformWindow()->findChild<QPushButton*>("fullViewButton"),
                              Qt::LeftButton);
        } else {
            const QPoint centre = viewport->rect().center();
            QTest::mousePress(viewport, Qt::RightButton, {}, centre);
            QTest::mouseRelease(viewport, Qt::RightButton, {}, centre);
        }
        QCOMPARE(time->min(), 0.0);
        QCOMPARE(time->max(), fullEnd);
        QCOMPARE(time->categoriesLabels(), fullTicks);
    }
}

// Escape closes the waveform window; in the main window it still does nothing.
void TestWaveform::escape() {
    openWithF2();
    QVERIFY(QTest::qWaitForWindowActive(waveformWindow(), kWindowWaitMs));
    QTest::keyClick(waveformWindow()->windowHandle(), Qt::Key_Escape);
    QVERIFY(!waveformWindow()->isVisible());
    QVERIFY(fixture.window().isVisible());
    fixture.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window(), kWindowWaitMs));
    fixture.key(Qt::Key_Escape);
    QVERIFY(fixture.window().isVisible());
    // Closed, it opens again.
    openWithF2();
    QVERIFY(waveformWindow()->isVisible());
}

void TestWaveform::saves_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("capacitor");
    QTest::newRow("PNG, mains") << "pulse.png" << false;
    QTest::newRow("SVG, mains") << "pulse.svg" << false;
    QTest::newRow("CSV, mains") << "pulse.csv" << false;
    QTest::newRow("CSV, capacitor") << "pulse.csv" << true;
}

void TestWaveform::saves() {
    QFETCH(QString, file);
    QFETCH(bool, capacitor);
    Inputs in;
    in.capacitor = capacitor;
    type(in);
    calculate();
    openWithF2();
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const QList<QPointF> points = curve()->points();
    // Through the window's own functions, without the file dialog.
    const bool saved =
        file.endsWith(".csv") ? waveform()->saveSamples(path) : waveform()->savePicture(path);
    QVERIFY(saved);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(!bytes.isEmpty());
    if (file.endsWith(".png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), chartView()->size() * chartView()->devicePixelRatio());
    } else if (file.endsWith(".svg")) {
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QVERIFY(!svg.defaultSize().isEmpty());
        QVERIFY(bytes.contains("<path") || bytes.contains("<polyline"));
    } else {
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.last(), QByteArray());  // the last line ends too
        QCOMPARE(lines.size() - 1, points.size() + 1);
        QCOMPARE(lines.first(), "t_ms,i_A");
        for (qsizetype k = 1; k < lines.size() - 1; ++k) {
            const QList<QByteArray> fields = lines[k].split(',');
            QCOMPARE(fields.size(), 2);
            bool okT = false, okI = false;
            const double t = fields[0].toDouble(&okT), i = fields[1].toDouble(&okI);
            QVERIFY(okT && okI);
            // The chart's points are the same samples, rounded to double.
            QCOMPARE(t, points[k - 1].x());
            QCOMPARE(i, points[k - 1].y());
        }
        QVERIFY(lines[1].startsWith("0,"));
    }
}

// A save that cannot be done says so and leaves nothing behind.
void TestWaveform::failedSave_data() {
    QTest::addColumn<QString>("relative");  // the path inside a fresh folder
    QTest::addColumn<bool>("samples");
    QTest::newRow("PNG into a missing folder") << "missing/pulse.png" << false;
    QTest::newRow("SVG onto a folder") << "taken.svg" << false;
    QTest::newRow("CSV onto a folder") << "taken.csv" << true;
}

void TestWaveform::failedSave() {
    QFETCH(QString, relative);
    QFETCH(bool, samples);
    calculate();
    openWithF2();
    QTemporaryDir dir;
    // A folder where the file should go: the temporary file is written beside
    // it, and replacing the folder by it fails.
    if (relative.startsWith("taken")) QVERIFY(QDir(dir.path()).mkdir(relative));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString path = dir.filePath(relative);
    const bool saved = samples ? waveform()->saveSamples(path) : waveform()->savePicture(path);
    QVERIFY(!saved);
    const QList<SeenBox> boxes = fixture.boxes().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes.first().title, kTitle);
    QVERIFY(boxes.first().text.startsWith("Не удалось сохранить файл " + path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo(path).isFile());
}

QTEST_MAIN(TestWaveform)
#include "tst_waveform.moc"
