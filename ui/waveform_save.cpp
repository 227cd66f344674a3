#include "ui/waveform_save.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <string>

#include "command/number_text.h"

namespace {
constexpr long double kMsPerSecond = 1000.0L;
}  // namespace

// QSaveFile buffers its writes: write() succeeds into the buffer on a full
// disk, and the failure shows only in flush() and error(). commit() is not
// trusted to look at either.
QString write_whole_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

QByteArray svg_bytes(QSize size, const QString& title, const std::function<void(QPainter&)>& draw) {
    const QSize pixels = size;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    draw(painter);
    if (!painter.end()) return {};
    // Qt writes the size in millimetres, rounded to six digits, which a
    // renderer may round up to a pixel more: the root element's first
    // width and height are written again in pixels.
    static const QRegularExpression rootSize(
        QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QString text = QString::fromUtf8(bytes);
    const QRegularExpressionMatch match = rootSize.match(text);
    if (!match.hasMatch()) return bytes;
    return (text.left(match.capturedStart()) +
            QStringLiteral(R"(<svg width="%1" height="%2")")
                .arg(pixels.width())
                .arg(pixels.height()) +
            text.mid(match.capturedEnd()))
        .toUtf8();
}

QByteArray csv_bytes(const std::vector<pik::WaveformPoint>& waveform) {
    std::string text = "t_ms,i_A\n";
    for (const pik::WaveformPoint& p : waveform) {
        text.append(pik::write_number_full(p.t * kMsPerSecond));
        text.append(",");
        text.append(pik::write_number_full(p.i));
        text.append("\n");
    }
    return QByteArray::fromStdString(text);
}
