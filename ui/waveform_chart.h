#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <optional>
#include <string>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;

// The current against time: the grid samples as a line, the grid peak and the
// exact peak as marked points. The mouse zooms into a rectangle; a right click
// goes back to the full pulse.
class WaveformChart : public QChartView {
  public:
    explicit WaveformChart(std::string separator, QWidget* parent = nullptr);

    // A new pulse: the full view runs from 0 to `endMs`.
    void showPulse(const QList<QPointF>& points, QPointF gridPeak, std::optional<QPointF> exactPeak,
                   double endMs);
    void clearPulse();
    void showFullPulse();

    bool hasPulse() const { return fullXMax_ > 0; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QCategoryAxis* makeAxis(const char* name, const QString& title, Qt::Alignment side);
    void labelTicks(QCategoryAxis* axis, double min, double max);

    const std::string separator_;
    QLineSeries* curve_;
    QScatterSeries* gridPeak_;
    QScatterSeries* exactPeak_;
    QCategoryAxis* time_;
    QCategoryAxis* current_;
    double fullXMax_ = 0, fullYMin_ = 0, fullYMax_ = 0;
};
