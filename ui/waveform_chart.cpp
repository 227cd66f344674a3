#include "ui/waveform_chart.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

#include "command/number_text.h"
#include "ui/waveform_axis_ticks.h"

namespace {

constexpr double kMarginFraction = 0.05;  // room above and below the curve

QScatterSeries* marker(const QString& name, QColor colour, qreal size,
                       QScatterSeries::MarkerShape shape) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(shape);
    series->setName(name);
    series->setColor(colour);
    series->setBorderColor(colour);
    series->setMarkerSize(size);
    return series;
}

}  // namespace

WaveformChart::WaveformChart(std::string separator, QWidget* parent)
    : QChartView(parent), separator_(std::move(separator)) {
    setObjectName(QStringLiteral("waveformChart"));
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    setChart(chart);
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);

    curve_ = new QLineSeries;
    curve_->setName(QStringLiteral("Ток"));
    // The two peaks lie close together: a square under a smaller circle shows both.
    gridPeak_ = marker(QStringLiteral("Пик на сетке отсчетов"), QColor(0, 128, 0), 12,
                       QScatterSeries::MarkerShapeRectangle);
    exactPeak_ = marker(QStringLiteral("Точный пик"), QColor(200, 0, 0), 7,
                        QScatterSeries::MarkerShapeCircle);
    time_ = makeAxis("timeAxis", QStringLiteral("Время, мс"), Qt::AlignBottom);
    current_ = makeAxis("currentAxis", QStringLiteral("Ток, А"), Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(curve_), static_cast<QXYSeries*>(gridPeak_),
                              static_cast<QXYSeries*>(exactPeak_)}) {
        chart->addSeries(series);
        series->attachAxis(time_);
        series->attachAxis(current_);
    }
    clearPulse();
}

QCategoryAxis* WaveformChart::makeAxis(const char* name, const QString& title, Qt::Alignment side) {
    auto* axis = new QCategoryAxis;
    axis->setObjectName(QLatin1String(name));
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart()->addAxis(axis, side);
    connect(axis, &QValueAxis::rangeChanged, this,
            [this, axis](qreal min, qreal max) { labelTicks(axis, min, max); });
    return axis;
}

// The axes' numbers are written like every other number of the program.
void WaveformChart::labelTicks(QCategoryAxis* axis, double min, double max) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(min);
    const QList<double> ticks = axis_ticks(min, max);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double tick : ticks) {
        if (std::fabs(tick) < step * 1e-9) tick = 0;
        const QString label = QString::fromStdString(pik::write_number(tick, separator_));
        // Deep in a zoom, four digits may write two ticks alike; one is enough.
        if (!axis->categoriesLabels().contains(label)) axis->append(label, tick);
    }
}

void WaveformChart::showPulse(const QList<QPointF>& points, QPointF gridPeak,
                              std::optional<QPointF> exactPeak, double endMs) {
    double low = 0, high = 0;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    if (exactPeak) high = std::max(high, exactPeak->y());
    const double margin = high > low ? (high - low) * kMarginFraction : 1;
    fullXMax_ = endMs > 0 ? endMs : 1;
    fullYMin_ = low < 0 ? low - margin : 0;
    fullYMax_ = high + margin;
    // The axes first: every change of their range lays out every point again.
    curve_->clear();
    showFullPulse();
    curve_->replace(points);
    gridPeak_->replace(QList<QPointF>{gridPeak});
    exactPeak_->replace(exactPeak ? QList<QPointF>{*exactPeak} : QList<QPointF>{});
}

void WaveformChart::clearPulse() {
    curve_->clear();
    gridPeak_->clear();
    exactPeak_->clear();
    fullXMax_ = 0;
    time_->setRange(0, 1);
    current_->setRange(0, 1);
}

void WaveformChart::showFullPulse() {
    if (!hasPulse()) return;
    chart()->zoomReset();
    time_->setRange(0, fullXMax_);
    current_->setRange(fullYMin_, fullYMax_);
}

void WaveformChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        showFullPulse();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}
