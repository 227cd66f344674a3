#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <optional>
#include <string>

class QCategoryAxis;
class QKeyEvent;
class QPainter;
class QLineSeries;
class QScatterSeries;

// The current against time: the grid samples as a line, the grid peak and the
// exact peak as marked points. The mouse zooms into a rectangle; a right click
// goes back to the full pulse; so do the zoom keys.
class WaveformChart : public QChartView {
  public:
    explicit WaveformChart(std::string separator, QWidget* parent = nullptr);

    // A new pulse: the full view runs from 0 to `endMs`.
    void showPulse(const QList<QPointF>& points, QPointF gridPeak, std::optional<QPointF> exactPeak,
                   double endMs);
    void clearPulse();
    void showFullPulse();

    bool hasPulse() const { return fullXMax_ > 0; }

    // Draws what the chart shows, as it shows it, into `target` of `painter`,
    // with the curve cut to the plot area by its points rather than by the
    // painter's clipping, which not every paint device keeps.
    void renderPicture(QPainter& painter, const QRectF& target);

    // The zoom keys: + and - zoom in and out about the middle of the view,
    // Home and 0 go back to the whole pulse. False for any other key.
    bool zoomByKey(const QKeyEvent& event);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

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
