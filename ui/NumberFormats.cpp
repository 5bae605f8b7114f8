/*
 * Turns result values into display text. The whole-number formats share RoundAway, ThreeDecimals
 * rounds by itself in thousandths, and General and Decimal leave the rounding to QLocale.
 */
#include "ui/NumberFormats.h"

#include <QLocale>
#include <cmath>

namespace formats {

namespace {

long long RoundAway(double value) {
    return std::llround(value);
}

}  // namespace

QString General(double value) {
    // The option is set on this local copy, so the default locale stays as it is.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString WholeNumber(double value) {
    return QString::number(RoundAway(value));
}

QString WholeNumberOrEmpty(double value) {
    const long long rounded = RoundAway(value);
    // 0.4 and -0.4 both round to 0 and give an empty text; 0.5 gives "1".
    return rounded == 0 ? QString() : QString::number(rounded);
}

QString SignedNumber(double value) {
    const long long rounded = RoundAway(value);
    return rounded > 0 ? QStringLiteral("+") + QString::number(rounded) : QString::number(rounded);
}

QString ThreeDecimals(double value) {
    // The long double product is exact, so the rounding sees the value itself.
    const long long thousandths = std::llround(static_cast<long double>(value) * 1000.0L);
    // The remainder of a negative number would be negative, so the sign comes off first: -1.25
    // gives 1250, then "1" and "250", and the minus goes back in front.
    const long long magnitude = thousandths < 0 ? -thousandths : thousandths;
    QString text = QString::number(magnitude / 1000) + QLocale().decimalPoint() +
                   QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    return thousandths < 0 ? QStringLiteral("-") + text : text;
}

QString InParentheses(const QString& text) {
    return QStringLiteral("(") + text + QStringLiteral(")");
}

QString Decimal(double value, int decimals) {
    QString text = QLocale().toString(value, 'f', decimals);
    const QChar point = QLocale().decimalPoint().at(0);
    // Without a separator the zeros count: 120 must not shrink to 12. With one, "28,000" loses its
    // zeros and then the comma.
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(1);
        }
    }
    return text;
}

QString CoefficientText(const pavona::RuleSetInfo& rules, double value) {
    if (rules.coefficientDecimals > 0) {
        return QLocale().toString(value, 'f', rules.coefficientDecimals);
    }
    return WholeNumber(value);
}

}  // namespace formats
