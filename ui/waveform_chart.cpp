/*
 * Draws one pulse as a curve with two marked peaks, on axes whose tick labels are written here and
 * not by the chart library. showPulse works out the full view from the points, keeps it in the
 * fullXMax_, fullYMin_ and fullYMax_ fields, sets the axes and then fills the series. A change of
 * an axis range comes back through labelTicks, so mouse zoom, keys and reset share one way of
 * labelling. fullXMax_ also serves as the flag behind hasPulse, which clearPulse lowers.
 * renderPicture lends the series clipped points for one drawing and puts the full lists back.
 */
#include "ui/waveform_chart.h"

#include <QCategoryAxis>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

#include "command/number_text.h"
#include "ui/polyline_clip.h"
#include "ui/waveform_axis_ticks.h"

namespace {

constexpr double kMarginFraction = 0.05;  // room above and below the curve

// Returns a series without an owner; the chart takes it over when the constructor adds it.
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
    // Comes before makeAxis, which adds its axes to whatever chart() returns.
    setChart(chart);
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
    // The zoom keys arrive only with the focus, which the chart can now get by Tab and by a click.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("График тока импульса"));
    setAccessibleDescription(
        QStringLiteral("Клавиши: плюс и минус меняют масштаб, Home или 0 показывают весь импульс"));

    curve_ = new QLineSeries;
    curve_->setName(QStringLiteral("Ток"));
    // The two peaks lie close together: a square under a smaller circle shows both.
    gridPeak_ = marker(QStringLiteral("Пик по отсчетам"), QColor(0, 128, 0), 12,
                       QScatterSeries::MarkerShapeRectangle);
    exactPeak_ = marker(QStringLiteral("Точный максимум"), QColor(200, 0, 0), 7,
                        QScatterSeries::MarkerShapeCircle);
    // The legend draws each marker's own shape, not its default rectangle.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    time_ = makeAxis("timeAxis", QStringLiteral("Время, мсек"), Qt::AlignBottom);
    current_ = makeAxis("currentAxis", QStringLiteral("Ток, А"), Qt::AlignLeft);
    // The axes are in the chart by now and addSeries precedes attachAxis, because a series can be
    // attached only to an axis of its own chart. The list's order also draws the circle after the
    // square.
    for (QXYSeries* series : {static_cast<QXYSeries*>(curve_), static_cast<QXYSeries*>(gridPeak_),
                              static_cast<QXYSeries*>(exactPeak_)}) {
        chart->addSeries(series);
        series->attachAxis(time_);
        series->attachAxis(current_);
    }
    // Starts in the same state as after a clear: no points, hasPulse false, both axes from 0 to 1.
    clearPulse();
}

// A category axis serves as a number axis with free texts: with the labels placed on the value, a
// category's end is simply a tick's position.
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
    // The old categories go before the start value is set, since it can be moved freely only on an
    // axis that has none. categoriesLabels returns a copy, so removing inside the loop does not
    // disturb it.
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(min);
    const QList<double> ticks = axis_ticks(min, max);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
    for (double tick : ticks) {
        // With min = 0 and a step of 1, axis_ticks takes the ceiling of -1e-9, which is a negative
        // zero. This makes it a plain 0 before it is written.
        if (std::fabs(tick) < step * 1e-9) tick = 0;
        const QString label = QString::fromStdString(pik::write_number(tick, separator_));
        // Deep in a zoom, four digits may write two ticks alike; one is enough.
        if (!axis->categoriesLabels().contains(label)) axis->append(label, tick);
    }
}

void WaveformChart::showPulse(const QList<QPointF>& points, QPointF gridPeak,
                              std::optional<QPointF> exactPeak, double endMs) {
    // Starting both at 0 keeps the zero line in view, and an empty list gives an axis from 0 to 1.
    double low = 0, high = 0;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    // The exact peak may lie between two samples and so above them both.
    if (exactPeak) high = std::max(high, exactPeak->y());
    // Currents from 0 to 1000 give a margin of 50 and an axis from 0 to 1050; from -200 to 1000
    // the margin is 60 and the axis runs from -260 to 1060. A flat curve gets 1, so that the range
    // is never empty.
    const double margin = high > low ? (high - low) * kMarginFraction : 1;
    // Must stay above 0, or hasPulse would deny the pulse and showFullPulse below would return
    // without setting the axes.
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

// With fullXMax_ at 0 the zoom keys and the right click change nothing until the next showPulse.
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
    // The reset comes first because it brings back the ranges from before the first zoom, which
    // may belong to an earlier pulse; the two calls below then set this pulse's.
    chart()->zoomReset();
    time_->setRange(0, fullXMax_);
    current_->setRange(fullYMin_, fullYMax_);
}

bool WaveformChart::zoomByKey(const QKeyEvent& event) {
    // Shift and the keypad are let through because + may need either; with Ctrl, Alt or Meta the
    // key is left to others.
    if ((event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier)
        return false;
    switch (event.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:  // + without Shift on most layouts
            // Without a pulse the key still counts as handled, though nothing moves.
            if (hasPulse()) chart()->zoomIn();
            return true;
        case Qt::Key_Minus:
            if (hasPulse()) chart()->zoomOut();
            return true;
        case Qt::Key_Home:
        case Qt::Key_0:
            showFullPulse();
            return true;
        default:
            return false;
    }
}

void WaveformChart::keyPressEvent(QKeyEvent* event) {
    if (zoomByKey(*event)) {
        event->accept();
        return;
    }
    QChartView::keyPressEvent(event);
}

void WaveformChart::mouseReleaseEvent(QMouseEvent* event) {
    // Takes the place of the base class's own right click, which zooms out by one step. The other
    // buttons must reach the base class, which ends the rubber band there.
    if (event->button() == Qt::RightButton) {
        showFullPulse();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void WaveformChart::renderPicture(QPainter& painter, const QRectF& target) {
    // In the axes' units, not pixels: the rectangle's top is the smallest current.
    const QRectF visible(QPointF(time_->min(), current_->min()),
                         QPointF(time_->max(), current_->max()));
    const QList<QPointF> whole = curve_->points();
    const QList<QPointF> grid = gridPeak_->points(), exact = exactPeak_->points();
    const QList<QList<QPointF>> parts = clip_polyline(whole, visible);
    // The first part stays in the curve's own series, so that the legend is
    // the screen's; the others are drawn by copies the legend leaves out.
    QList<QLineSeries*> copies;
    // A curve that leaves the view and returns comes in several parts: of three, the first goes to
    // curve_ and two get copies, which need the same pen and axes to look like one line.
    for (qsizetype k = 1; k < parts.size(); ++k) {
        auto* copy = new QLineSeries;
        copy->setPen(curve_->pen());
        chart()->addSeries(copy);
        copy->attachAxis(time_);
        copy->attachAxis(current_);
        for (QLegendMarker* legend : chart()->legend()->markers(copy)) legend->setVisible(false);
        copy->replace(parts[k]);
        copies.append(copy);
    }
    const auto inside = [&visible](const QList<QPointF>& points) {
        QList<QPointF> kept;
        for (const QPointF& p : points)
            if (visible.contains(p)) kept.append(p);
        return kept;
    };
    curve_->replace(parts.isEmpty() ? QList<QPointF>{} : parts.first());
    gridPeak_->replace(inside(grid));
    exactPeak_->replace(inside(exact));
    render(&painter, target, viewport()->rect());
    // removeSeries hands the copy back to the caller, so it has to be deleted here.
    for (QLineSeries* copy : copies) {
        chart()->removeSeries(copy);
        delete copy;
    }
    // The full lists return after the drawing; otherwise zooming out on the screen would show a
    // cut curve.
    curve_->replace(whole);
    gridPeak_->replace(grid);
    exactPeak_->replace(exact);
}
