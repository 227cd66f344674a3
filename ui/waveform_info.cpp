/*
 * Turns a calculation and its analysis into rows of caption and value, and shows them in a form.
 * info_lines decides which rows there are and writes their texts through Writer, which gives a
 * number with its unit or the reason why there is none. showLines then replaces the form's rows
 * with that list, using a line's name as the object name of its value label. The numbers are
 * turned into text before they reach the widget, which does no calculating.
 */
#include "ui/waveform_info.h"

#include <QFormLayout>
#include <QLabel>

#include "command/number_text.h"

namespace {

// The analysis gives times in seconds and the rows show milliseconds: 0.00713 s is written as
// 7.13.
constexpr long double kMsPerSecond = 1000.0L;

// The capacitor's regimes as textbooks of electrical engineering name the
// discharge of an R-L-C circuit.
QString regime_text(pik::PulseRegime regime) {
    switch (regime) {
        case pik::PulseRegime::Mains:
            return {};
        case pik::PulseRegime::Overdamped:
            return QStringLiteral("апериодический");
        case pik::PulseRegime::CriticallyDamped:
            return QStringLiteral("критический");
        case pik::PulseRegime::Oscillatory:
            return QStringLiteral("колебательный");
    }
    // Reached only by a value that no case lists. An empty text is also what Mains gives, but
    // info_lines asks for a regime only when there is a capacitor.
    return {};
}

class Writer {
  public:
    explicit Writer(const std::string& separator) : separator_(separator) {}

    QString number(long double v) const {
        return QString::fromStdString(pik::write_number(v, separator_));
    }
    // The value with its unit, or why it could not be computed.
    QString value(const pik::AnalysisValue& v, const QString& unit, long double scale = 1) const {
        // The value may be read only once it is known to be there. Two reasons have a wording of
        // their own; another one is shown as the analysis wrote it.
        if (!v.available()) {
            if (v.reason == pik::kAperiodicDischarge)
                return QStringLiteral("нет: разряд апериодический");
            if (v.reason == pik::kNotThisSwitch) return QStringLiteral("нет при этом коммутаторе");
            return QStringLiteral("не вычислено: ") + QString::fromStdString(v.reason);
        }
        // The scale is applied before writing, so that rounding acts on the number shown. An empty
        // unit, as for ζ, adds no trailing space.
        QString text = number(*v.value * scale);
        if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
        return text;
    }

  private:
    // A reference, so a Writer must not outlive the string it was made with; info_lines keeps its
    // own for one call.
    const std::string& separator_;
};

}  // namespace

// The step comes from the first two points alone, so it describes the whole grid only if the
// points are evenly spaced. Times of 0 and 0.0001 s give 0.1 msec; with fewer than two points
// there is no step to name.
QString grid_peak_caption(const std::vector<pik::WaveformPoint>& waveform,
                          const std::string& separator) {
    if (waveform.size() < 2) return QStringLiteral("Пик по отсчетам:");
    const long double step = (waveform[1].t - waveform[0].t) * kMsPerSecond;
    return QStringLiteral("Пик по отсчетам через %1 мсек:")
        .arg(QString::fromStdString(pik::write_number(step, separator)));
}

QList<InfoLine> info_lines(const WaveformCalculation& calculation,
                           const pik::PulseAnalysis& analysis, const std::string& separator) {
    const Writer w(separator);
    const QString at = QStringLiteral(" при ");
    const QString amperes = QStringLiteral("А");
    const QString ms = QStringLiteral("мсек");
    QString exact = w.value(analysis.exact_peak_current_A, amperes);
    // Without a peak the text is just the reason, and a time after it would make no sense.
    if (analysis.exact_peak_current_A.available())
        exact += at + w.value(analysis.exact_peak_time_s, ms, kMsPerSecond);

    const QString whole = QStringLiteral(" за весь импульс:");
    // The grid peak is put together from the texts of the result boxes and not written anew, so it
    // reads exactly as in the main window. The other values go through the Writer.
    QList<InfoLine> lines{
        {QStringLiteral("gridPeakValue"), grid_peak_caption(analysis.waveform, separator),
         calculation.gridPeakText + QLatin1Char(' ') + amperes + at + calculation.gridPeakTimeText +
             QLatin1Char(' ') + ms},
        {QStringLiteral("exactPeakValue"), QStringLiteral("Точный максимум тока:"), exact},
        {QStringLiteral("i2tValue"), QStringLiteral("Интеграл Джоуля I²t") + whole,
         w.value(analysis.i2t_A2s, QStringLiteral("А²·с"))},
        {QStringLiteral("chargeValue"), QStringLiteral("Заряд") + whole,
         w.value(analysis.charge_C, QStringLiteral("Кл"))},
        {QStringLiteral("loadEnergyValue"), QStringLiteral("Энергия в нагрузке") + whole,
         w.value(analysis.load_energy_J, QStringLiteral("Дж"))},
    };
    // The span's integrals only where they say something the whole pulse's do not.
    const QString spanEnd = w.number(analysis.span_s * kMsPerSecond);
    const QString overSpan = QStringLiteral(" за 0–%1 мсек:").arg(spanEnd);
    // Compares the written texts and not the numbers, so a difference lost in rounding adds no
    // row: at four digits 1.2341 and 1.2343 both read 1.234. Two values missing for the same
    // reason also count as alike.
    const auto addSpan = [&](const char* name, const QString& what, const pik::AnalysisValue& span,
                             const pik::AnalysisValue& all, const QString& unit) {
        const QString text = w.value(span, unit);
        if (text != w.value(all, unit)) lines.append({QLatin1String(name), what + overSpan, text});
    };
    addSpan("spanI2tValue", QStringLiteral("Интеграл Джоуля I²t"), analysis.span.i2t_A2s,
            analysis.i2t_A2s, QStringLiteral("А²·с"));
    addSpan("spanChargeValue", QStringLiteral("Заряд"), analysis.span.charge_C, analysis.charge_C,
            QStringLiteral("Кл"));
    addSpan("spanLoadEnergyValue", QStringLiteral("Энергия в нагрузке"),
            analysis.span.load_energy_J, analysis.load_energy_J, QStringLiteral("Дж"));
    // Tells the reader that the graph stops before the pulse does, and where.
    if (!analysis.span.complete)
        lines.append({QStringLiteral("spanNoteValue"), QStringLiteral("График:"),
                      QStringLiteral("только начало импульса, до %1 мсек").arg(spanEnd)});
    lines.append({QStringLiteral("i2t10msValue"), QStringLiteral("I²t за первые 10 мсек:"),
                  w.value(analysis.i2t_10ms_A2s, QStringLiteral("А²·с"))});
    // 1000 / 120 is 8.333 msec, half a period at 60 Hz, as 10 msec is at 50 Hz. It goes through
    // the Writer so that the caption has the same decimal separator as the values.
    lines.append({QStringLiteral("i2t8_3msValue"),
                  QStringLiteral("I²t за первые %1 мсек:").arg(w.number(1000.0L / 120)),
                  w.value(analysis.i2t_8_3ms_A2s, QStringLiteral("А²·с"))});
    lines.append({QStringLiteral("halfSine10msValue"),
                  QStringLiteral("Равноценная полусинусоида 10 мсек:"),
                  w.value(analysis.equivalent_half_sine_10ms_A, amperes)});
    lines.append({QStringLiteral("halfSine8_3msValue"),
                  QStringLiteral("Равноценная полусинусоида %1 мсек:").arg(w.number(1000.0L / 120)),
                  w.value(analysis.equivalent_half_sine_8_3ms_A, amperes)});
    QString didt = w.value(analysis.di_dt_max_A_per_s, QStringLiteral("А/с"));
    // Both the rate and its moment must be there; if only the moment is missing, the rate stands
    // alone.
    if (analysis.di_dt_max_A_per_s.available() && analysis.di_dt_max_time_s.available())
        didt += at + w.value(analysis.di_dt_max_time_s, ms, kMsPerSecond);
    lines.append({QStringLiteral("didtValue"), QStringLiteral("Наибольшая скорость di/dt:"), didt});
    // Exactly one of the two branches runs, and both add a row named regimeValue, so a search by
    // that name finds the regime or the source.
    if (analysis.capacitor) {
        lines.append({QStringLiteral("regimeValue"), QStringLiteral("Режим разряда:"),
                      regime_text(analysis.regime)});
        lines.append({QStringLiteral("zetaValue"),
                      QStringLiteral("Относительный коэффициент затухания ζ:"),
                      w.value(analysis.zeta, {})});
        lines.append({QStringLiteral("bankEnergyValue"), QStringLiteral("Энергия батареи:"),
                      w.value(analysis.bank_energy_J, QStringLiteral("Дж"))});
        // The reversal is a fraction of the charging voltage: 0.25 is written as 25 %. When it is
        // missing, value() is called only for its wording of the reason.
        lines.append({QStringLiteral("reversalValue"), QStringLiteral("Перезаряд батареи:"),
                      analysis.reversal.available()
                          ? w.number(*analysis.reversal.value * 100) + QStringLiteral(" % от Uc")
                          : w.value(analysis.reversal, {})});
        QString reverse = w.value(analysis.reverse_current_peak_A, amperes);
        // As for di/dt, the time is added only when both the peak and its moment are known.
        if (analysis.reverse_current_peak_A.available() &&
            analysis.reverse_current_peak_time_s.available())
            reverse += at + w.value(analysis.reverse_current_peak_time_s, ms, kMsPerSecond);
        lines.append({QStringLiteral("reverseCurrentValue"), QStringLiteral("Пик обратного тока:"),
                      reverse});
    } else {
        lines.append({QStringLiteral("regimeValue"), QStringLiteral("Источник:"),
                      QStringLiteral("сеть 50 Гц")});
    }
    return lines;
}

// The form is made as this widget's layout and stays empty until showLines is called.
WaveformInfo::WaveformInfo(QWidget* parent) : QWidget(parent), form_(new QFormLayout(this)) {
    setObjectName(QStringLiteral("waveformInfo"));
    // A width that does not follow the texts: were it to change from one
    // pulse to the next, the chart beside it would be laid out twice. The
    // longest caption beside a long value fits on one line.
    const QFontMetrics metrics(font());
    // Measured with the font the widget has at this moment. The extra spaces in the sample leave
    // room between the columns and at the edge.
    setFixedWidth(metrics.horizontalAdvance(
        QStringLiteral("Равноценная полусинусоида 8,333 мсек:   2,5E+05 А/с при 7,133 мсек  ")));
}

// Removing a row also deletes its two labels, so a pointer to a label must not be kept from one
// call to the next.
void WaveformInfo::showLines(const QList<InfoLine>& lines) {
    while (form_->rowCount() > 0) form_->removeRow(0);
    for (const InfoLine& line : lines) {
        auto* caption = new QLabel(line.caption, this);
        auto* value = new QLabel(line.value, this);
        // Otherwise a label guesses the format, and a text that looks like markup would not be
        // shown as written.
        for (QLabel* label : {caption, value}) label->setTextFormat(Qt::PlainText);
        value->setObjectName(line.name);
        // The panel's width is fixed, so a long reason has to continue on the next line.
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form_->addRow(caption, value);
    }
}
