/*
 * Reads the system locale's decimal point through Qt, accepting only a single code point.
 */
#include "decimal_separator.h"

#include <QLocale>
#include <QString>

namespace pik {

std::string system_decimal_separator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.toUcs4().size() != 1) return ".";
    return point.toStdString();
}

}  // namespace pik
