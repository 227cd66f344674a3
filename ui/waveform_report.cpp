/*
 * Lays out a calculation's results as a PDF page or as a picture with text beside the chart, both
 * made in memory. For the PDF, a small text cursor moves down the page as captions and values are
 * written, and the chart gets whatever height is left below them. The picture is sized from the
 * measured text first and painted afterwards. Both take the chart from outside, as a drawing
 * function or as a finished image.
 */
#include "ui/waveform_report.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// Also the unit of the page's coordinates: one painter unit is 1/300 inch.
constexpr int kReportDpi = 300;
constexpr qreal kPointsPerInch = 72;
constexpr qreal kTitlePoints = 14, kTextPoints = 10;

QString program_line() {
    return QStringLiteral("Программа PIK " PIK_VERSION ": отчёт о расчете импульса тока, %1")
        .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// Writes lines one under another from `top`, the captions in one column and
// the values in the next; returns the height used.
class Column {
  public:
    Column(QPainter& painter, qreal left, qreal width)
        : painter_(painter), left_(left), width_(width) {}

    // The font change is undone by restore(), but `y_` is not painter state, so the cursor keeps
    // its advance. The gap is measured after the bold font is set.
    void heading(const QString& text) {
        QFont bold = painter_.font();
        bold.setBold(true);
        painter_.save();
        painter_.setFont(bold);
        y_ += gap();
        line(text, {});
        painter_.restore();
    }
    // An empty value gives the caption the full width, which headings rely on; otherwise the
    // caption takes 55 % and the value the rest. Both may wrap, and the cursor moves by the
    // taller: a caption of two lines beside a value of one advances by two.
    void line(const QString& caption, const QString& value) {
        // Measured against the painter's device, since the same font has other metrics at 300 dpi
        // than on the screen.
        const QFontMetricsF metrics(painter_.font(), painter_.device());
        const qreal captionWidth = value.isEmpty() ? width_ : width_ * 0.55;
        const QRectF at(left_, y_, captionWidth, 10 * metrics.height());
        const QRectF used = painter_.boundingRect(at, Qt::TextWordWrap, caption);
        painter_.drawText(at, Qt::TextWordWrap, caption);
        qreal height = used.height();
        if (!value.isEmpty()) {
            const QRectF valueAt(left_ + captionWidth, y_, width_ - captionWidth, at.height());
            height =
                std::max(height, painter_.boundingRect(valueAt, Qt::TextWordWrap, value).height());
            painter_.drawText(valueAt, Qt::TextWordWrap, value);
        }
        y_ += height;
    }
    qreal gap() const { return QFontMetricsF(painter_.font(), painter_.device()).height() * 0.6; }
    qreal y() const { return y_; }
    void setY(qreal y) { y_ = y; }

  private:
    QPainter& painter_;
    qreal left_, width_;
    qreal y_ = 0;
};

}  // namespace

QByteArray report_pdf(const ReportContents& contents) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // Resolution and page layout are set before the painter begins, as the first page takes its
    // size from them.
    pdf.setResolution(kReportDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("PIK: отчёт о расчете импульса тока"));
    pdf.setCreator(QStringLiteral("PIK " PIK_VERSION));
    QPainter painter;
    if (!painter.begin(&pdf)) return {};
    const QRectF page = pdf.pageLayout().paintRectPixels(kReportDpi);
    // The divisor is a qreal, so this is 4.1666..., not 4: the 14-point title becomes 58 pixels
    // and the 10-point text 41.
    const qreal pixelsPerPoint = kReportDpi / kPointsPerInch;
    QFont font = contents.font;
    font.setPixelSize(int(kTitlePoints * pixelsPerPoint));
    font.setBold(true);
    painter.setFont(font);
    Column text(painter, 0, page.width());
    text.line(program_line(), {});
    font.setBold(false);
    font.setPixelSize(int(kTextPoints * pixelsPerPoint));
    painter.setFont(font);

    const WaveformCalculation& c = contents.calculation;
    text.heading(c.capacitor ? QStringLiteral("Источник: емкостной накопитель энергии")
                             : QStringLiteral("Источник: сеть 50 Гц, непосредственное включение "
                                              "нагрузки"));
    for (const auto& [caption, typed] : c.inputs) text.line(caption, typed);
    text.heading(QStringLiteral("Расчетные данные"));
    text.line(QStringLiteral("Амплитуда импульса тока, А"), c.gridPeakText);
    text.line(QStringLiteral("Время достижения пика, мсек"), c.gridPeakTimeText);
    text.line(QStringLiteral("Состояние"), c.status);
    text.heading(QStringLiteral("Форма импульса тока"));
    for (const InfoLine& figure : contents.figures) text.line(figure.caption, figure.value);

    if (contents.drawChart && !contents.chartSize.isEmpty()) {
        // The chart gets the full text width and the height still free, keeping its proportions:
        // 600x400 in a room of 2100x1000 becomes 1500x1000, a scale of 2.5.
        const qreal top = text.y() + text.gap();
        const QSizeF room(page.width(), page.height() - top);
        const QSizeF size = contents.chartSize.scaled(room, Qt::KeepAspectRatio);
        // Text that has used up the page leaves a height of zero or less, and the chart is then
        // left out.
        if (size.height() > 0) {
            // The chart is drawn at its screen size, scaled onto the page.
            painter.save();
            painter.translate(0, top);
            painter.scale(size.width() / contents.chartSize.width(),
                          size.height() / contents.chartSize.height());
            contents.drawChart(painter, QRectF(QPointF(0, 0), contents.chartSize));
            painter.restore();
        }
    }
    // Ending the painter writes the rest of the PDF into the buffer, so `bytes` is complete only
    // after this.
    if (!painter.end()) return {};
    buffer.close();
    return bytes;
}

QImage picture_with_figures(const QImage& chart, const QList<InfoLine>& figures,
                            const QFont& font) {
    // The image's size is in device pixels, the layout below in logical ones: 960x640 at ratio 2
    // is laid out as 480x320.
    const qreal ratio = chart.devicePixelRatio();
    const QSizeF chartSize = QSizeF(chart.size()) / ratio;
    const QFontMetricsF metrics(font);
    qreal captions = 0, values = 0;
    for (const InfoLine& figure : figures) {
        captions = std::max(captions, metrics.horizontalAdvance(figure.caption));
        values = std::max(values, metrics.horizontalAdvance(figure.value));
    }
    // One line height serves as margin: three across (before the captions, between the columns,
    // after the values) and two down, which is the `+ 2` in the height.
    const qreal margin = metrics.height();
    const QSizeF size(chartSize.width() + captions + values + 3 * margin,
                      std::max(chartSize.height(), (figures.size() + 2) * metrics.height()));
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), chart);
    painter.setFont(font);
    painter.setPen(Qt::black);
    qreal y = margin;
    for (const InfoLine& figure : figures) {
        const qreal x = chartSize.width() + margin;
        // drawText with a point takes the baseline, hence the ascent added to the line's top.
        painter.drawText(QPointF(x, y + metrics.ascent()), figure.caption);
        painter.drawText(QPointF(x + captions + margin, y + metrics.ascent()), figure.value);
        y += metrics.height();
    }
    return image;
}
