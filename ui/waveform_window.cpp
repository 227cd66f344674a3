#include "ui/waveform_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/waveform_chart.h"
#include "ui/waveform_info.h"
#include "ui/waveform_samples.h"
#include "ui/waveform_save.h"

namespace {

constexpr long double kMsPerSecond = 1000.0L;

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(QLatin1String(name));
    push->setAutoDefault(false);
    return push;
}

QPointF point_ms(long double t, long double i) { return {double(t * kMsPerSecond), double(i)}; }

}  // namespace

QString waveform_window_title() { return QStringLiteral("Форма импульса тока"); }

WaveformWindow::WaveformWindow(std::string separator, QWidget* parent)
    : QWidget(parent, Qt::Window), separator_(std::move(separator)) {
    setObjectName(QStringLiteral("waveformWindow"));
    setWindowTitle(waveform_window_title());

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("waveformStatus"));
    status_->setTextFormat(Qt::PlainText);
    chart_ = new WaveformChart(separator_, this);
    chart_->setMinimumSize(480, 320);
    info_ = new WaveformInfo(this);
    fullView_ = button("fullViewButton", QStringLiteral("Весь импульс"), this);
    savePicture_ = button("savePictureButton", QStringLiteral("Сохранить рисунок..."), this);
    saveSamples_ = button("saveSamplesButton", QStringLiteral("Сохранить отсчеты..."), this);
    QPushButton* closeButton = button("closeButton", QStringLiteral("Закрыть"), this);

    auto* figures = new QVBoxLayout;
    figures->addWidget(info_);
    figures->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(chart_, 1);
    middle->addLayout(figures);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* push : {fullView_, savePicture_, saveSamples_}) buttons->addWidget(push);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(fullView_, &QPushButton::clicked, chart_, &WaveformChart::showFullPulse);
    connect(savePicture_, &QPushButton::clicked, this, &WaveformWindow::askAndSavePicture);
    connect(saveSamples_, &QPushButton::clicked, this, &WaveformWindow::askAndSaveSamples);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    showNothing(QStringLiteral("Нечего показать: расчета еще не было. Нажмите «Расчет»."));
    resize(960, 520);
}

void WaveformWindow::showCalculation(const WaveformCalculation& calculation) {
    pik::PulseAnalysis analysis =
        pik::analyse_pulse(calculation.params, calculation.capacitor, /*with_waveform=*/true);
    waveform_ = std::move(analysis.waveform);
    std::optional<QPointF> exact;
    if (analysis.exact_peak_current_A.available() && analysis.exact_peak_time_s.available())
        exact = point_ms(*analysis.exact_peak_time_s.value, *analysis.exact_peak_current_A.value);
    const bool drawn = chart_can_draw(waveform_);
    if (drawn)
        chart_->showPulse(chart_points(waveform_),
                          point_ms(calculation.gridPeak.Tmax, calculation.gridPeak.I0), exact,
                          settled_end_ms(waveform_));
    else
        chart_->clearPulse();
    info_->showLines(info_lines(calculation, analysis, separator_));
    status_->setText(drawn ? QString()
                           : QStringLiteral("Ток или время вне пределов, в которых строится "
                                            "график; величины справа и отсчеты для сохранения "
                                            "вычислены полностью."));
    status_->setVisible(!drawn);
    fullView_->setEnabled(drawn);
    savePicture_->setEnabled(drawn);
    saveSamples_->setEnabled(true);
}

void WaveformWindow::showCheckFailed(const QString& message) { showNothing(message); }

void WaveformWindow::showNothing(const QString& why) {
    waveform_.clear();
    chart_->clearPulse();
    info_->showLines({});
    status_->setText(why);
    status_->show();
    for (QPushButton* push : {fullView_, savePicture_, saveSamples_}) push->setEnabled(false);
}

bool WaveformWindow::savePicture(const QString& path) {
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QString error = svg ? save_svg(*chart_->scene(), chart_->size(), windowTitle(), path)
                              : save_png(*chart_, path);
    return reportSave(path, error);
}

bool WaveformWindow::saveSamples(const QString& path) {
    return reportSave(path, save_csv(waveform_, path));
}

bool WaveformWindow::reportSave(const QString& path, const QString& error) {
    if (error.isEmpty()) return true;
    QMessageBox box(QMessageBox::Critical, windowTitle(),
                    QStringLiteral("Не удалось сохранить файл %1: %2.").arg(path, error),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
    return false;
}

void WaveformWindow::askAndSavePicture() {
    const QString png = QStringLiteral("Рисунок PNG (*.png)");
    const QString svg = QStringLiteral("Рисунок SVG (*.svg)");
    QString filter = png;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить рисунок"),
                                                QStringLiteral("импульс.png"),
                                                png + QStringLiteral(";;") + svg, &filter);
    if (path.isEmpty()) return;
    const QString suffix = filter == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        path += suffix;
    savePicture(path);
}

void WaveformWindow::askAndSaveSamples() {
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отсчеты"),
                                                QStringLiteral("импульс.csv"),
                                                QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) path += QStringLiteral(".csv");
    saveSamples(path);
}

// Escape closes this window, unlike the main one, where no button cancels.
void WaveformWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
