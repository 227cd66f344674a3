#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "calc/analysis.h"

class QImage;
class QPainter;

// A save is made whole in memory first, then written in one go.

// Writes `bytes` to `path` so that the file is either the new one, whole, or
// left as it was: the bytes go to a temporary file beside it, which replaces
// it only once written, flushed and without a file error. Returns an empty
// text on success, else the system's reason.
QString write_whole_file(const QString& path, const QByteArray& bytes);

// `image` as a PNG file's bytes; empty if it could not be encoded.
QByteArray png_bytes(const QImage& image);
// An SVG drawing `size` pixels large, its view box the same, drawn by `draw`.
QByteArray svg_bytes(QSize size, const QString& title, const std::function<void(QPainter&)>& draw);
// The samples as comma-separated values: a header line "t_ms,i_A", then one
// line per grid point, numbers written for programs to read.
QByteArray csv_bytes(const std::vector<pik::WaveformPoint>& waveform);
