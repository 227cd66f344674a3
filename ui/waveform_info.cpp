#include "ui/waveform_info.h"

#include <QFormLayout>
#include <QLabel>

#include "command/number_text.h"

namespace {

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
        if (!v.available())
            return QStringLiteral("не вычислено: ") + QString::fromStdString(v.reason);
        QString text = number(*v.value * scale);
        if (!unit.isEmpty()) text += QLatin1Char(' ') + unit;
        return text;
    }

  private:
    const std::string& separator_;
};

}  // namespace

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
    if (analysis.exact_peak_current_A.available())
        exact += at + w.value(analysis.exact_peak_time_s, ms, kMsPerSecond);

    QList<InfoLine> lines{
        {QStringLiteral("gridPeakValue"), grid_peak_caption(analysis.waveform, separator),
         calculation.gridPeakText + QLatin1Char(' ') + amperes + at + calculation.gridPeakTimeText +
             QLatin1Char(' ') + ms},
        {QStringLiteral("exactPeakValue"), QStringLiteral("Точный максимум тока:"), exact},
        {QStringLiteral("i2tValue"), QStringLiteral("Интеграл Джоуля I²t:"),
         w.value(analysis.i2t_A2s, QStringLiteral("А²·с"))},
        {QStringLiteral("chargeValue"), QStringLiteral("Заряд:"),
         w.value(analysis.charge_C, QStringLiteral("Кл"))},
        {QStringLiteral("loadEnergyValue"), QStringLiteral("Энергия в нагрузке:"),
         w.value(analysis.load_energy_J, QStringLiteral("Дж"))},
    };
    if (analysis.capacitor) {
        lines.append({QStringLiteral("regimeValue"), QStringLiteral("Режим разряда:"),
                      regime_text(analysis.regime)});
        lines.append({QStringLiteral("zetaValue"),
                      QStringLiteral("Относительный коэффициент затухания ζ:"),
                      w.value(analysis.zeta, {})});
        lines.append({QStringLiteral("bankEnergyValue"), QStringLiteral("Энергия батареи:"),
                      w.value(analysis.bank_energy_J, QStringLiteral("Дж"))});
    } else {
        lines.append({QStringLiteral("regimeValue"), QStringLiteral("Источник:"),
                      QStringLiteral("сеть 50 Гц")});
    }
    return lines;
}

WaveformInfo::WaveformInfo(QWidget* parent) : QWidget(parent), form_(new QFormLayout(this)) {
    setObjectName(QStringLiteral("waveformInfo"));
    // A width that does not follow the texts: were it to change from one
    // pulse to the next, the chart beside it would be laid out twice. The
    // longest caption beside a long value fits on one line.
    const QFontMetrics metrics(font());
    setFixedWidth(metrics.horizontalAdvance(
        QStringLiteral("Относительный коэффициент затухания ζ:   696,7 А при 7,133 мсек  ")));
}

void WaveformInfo::showLines(const QList<InfoLine>& lines) {
    while (form_->rowCount() > 0) form_->removeRow(0);
    for (const InfoLine& line : lines) {
        auto* caption = new QLabel(line.caption, this);
        auto* value = new QLabel(line.value, this);
        for (QLabel* label : {caption, value}) label->setTextFormat(Qt::PlainText);
        value->setObjectName(line.name);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form_->addRow(caption, value);
    }
}
