#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <functional>

#include "ui/waveform_calculation.h"
#include "ui/waveform_info.h"

class QPainter;
class QRectF;

// What a report holds: the calculation as the main window had it, the
// figures of the information panel and the chart, drawn by `drawChart` into
// the rectangle it is given (none when the chart cannot draw the pulse).
struct ReportContents {
    WaveformCalculation calculation;
    QList<InfoLine> figures;
    QSizeF chartSize;  // the chart's shape on the screen
    std::function<void(QPainter&, const QRectF&)> drawChart;
    QFont font;
};

// The report as a one-page A4 PDF file's bytes: the program's name and
// version and the date, the source and its inputs as typed, the results and
// the status line, the figures and the chart. Empty if it could not be made.
QByteArray report_pdf(const ReportContents& contents);

// `chart` with the figures written beside it, for a picture that holds both.
QImage picture_with_figures(const QImage& chart, const QList<InfoLine>& figures, const QFont& font);
