/*
 * Turns numbers, dates and rule-set names into German display text; Points and Signed both go
 * through Number, so decimals look alike throughout.
 */
#include "ui/turnier/Format.h"

#include <cmath>

#include "base/Text.h"
#include "ui/toolkit/Text.h"

namespace turnier {

QString Number(double value, int decimals) {
    return ui::FromStd(pavona::base::GermanNumber(value, decimals));
}

QString Whole(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString(kNone);
}

// The zero test reads the finished text, not the value: 0.004 shown as "0,00" is three zeros and a
// comma, four of four characters, so it gets no plus.
QString Signed(double value, int decimals) {
    const QString text = Number(value, decimals);
    const bool zero = text.count(QChar('0')) + text.count(QChar(',')) == text.size();
    return value > 0 && !zero ? QStringLiteral("+") + text : text;
}

QString Points(double value) {
    return Number(value, 1);
}

int CoefficientDecimals(pavona::RuleSetId rules) {
    return pavona::Info(rules).coefficientDecimals;
}

QString CoefficientName(pavona::RuleSetId rules) {
    return ui::FromStd(pavona::Info(rules).coefficientSymbol);
}

QString DateText(int year, int month, int day) {
    return QStringLiteral("%1.%2.%3")
        .arg(day, 2, 10, QChar('0'))
        .arg(month, 2, 10, QChar('0'))
        .arg(year, 4, 10, QChar('0'));
}

}  // namespace turnier
