#pragma once

#include <QSize>
#include <QString>
#include <vector>

#include "calc/analysis.h"

class QGraphicsScene;
class QWidget;

// Each writes the whole file or nothing: the data go to a temporary file that
// replaces `path` only once complete. They return an empty text on success,
// else why the file could not be written.

// The picture of `view` as PNG.
QString save_png(QWidget& view, const QString& path);
// The picture of `scene` as SVG, `size` the drawing's size in pixels.
QString save_svg(QGraphicsScene& scene, QSize size, const QString& title, const QString& path);
// The samples as comma-separated values: a header line "t_ms,i_A", then one
// line per grid point, numbers written for programs to read.
QString save_csv(const std::vector<pik::WaveformPoint>& waveform, const QString& path);
