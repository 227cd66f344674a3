#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <string>

#include "calc/analysis.h"
#include "ui/waveform_calculation.h"

class QFormLayout;

// One line of the figures beside the chart.
struct InfoLine {
    QString name;     // object name of the value's label
    QString caption;  // what the value is
    QString value;    // the number with its unit, or why there is none
};

// The figures of one pulse, numbers written with `separator`.
QList<InfoLine> info_lines(const WaveformCalculation& calculation,
                           const pik::PulseAnalysis& analysis, const std::string& separator);

// The figures as plain labels, caption beside value, for screen readers as
// much as for the eye.
class WaveformInfo : public QWidget {
  public:
    explicit WaveformInfo(QWidget* parent = nullptr);
    void showLines(const QList<InfoLine>& lines);

  private:
    QFormLayout* form_;
};
