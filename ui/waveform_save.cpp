#include "ui/waveform_save.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>
#include <string>

#include "command/number_text.h"

namespace {

constexpr long double kMsPerSecond = 1000.0L;

// Opens `file`, lets `write` fill it and commits it; `write` returns false when it failed.
template <class Write>
QString save(const QString& path, Write write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!write(file)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error.isEmpty() ? QStringLiteral("ошибка записи") : error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace

QString save_png(QWidget& view, const QString& path) {
    const QImage image = view.grab().toImage();
    return save(path, [&](QSaveFile& file) { return image.save(&file, "PNG"); });
}

QString save_svg(QGraphicsScene& scene, QSize size, const QString& title, const QString& path) {
    return save(path, [&](QSaveFile& file) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        scene.render(&painter, QRectF(QPoint(0, 0), size), scene.sceneRect());
        return painter.end() && file.error() == QFileDevice::NoError;
    });
}

QString save_csv(const std::vector<pik::WaveformPoint>& waveform, const QString& path) {
    return save(path, [&](QSaveFile& file) {
        std::string text = "t_ms,i_A\n";
        for (const pik::WaveformPoint& p : waveform) {
            text.append(pik::write_number_full(p.t * kMsPerSecond));
            text.append(",");
            text.append(pik::write_number_full(p.i));
            text.append("\n");
        }
        return file.write(text.data(), qint64(text.size())) == qint64(text.size());
    });
}
