#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "calc/pulse.h"

// What the waveform window shows of one Calculate that calculated.
struct WaveformCalculation {
    pik::TPulseParams params;  // as the command checked them, Um set
    bool capacitor = false;
    pik::TPeak gridPeak;   // the peak search's best grid point
    QString gridPeakText;  // the texts of eI0 and eTmax
    QString gridPeakTimeText;
    // For the report: the boxes the calculation read, each as its caption
    // and its text as typed, and the status line it wrote.
    QList<QPair<QString, QString>> inputs;
    QString status;
};
