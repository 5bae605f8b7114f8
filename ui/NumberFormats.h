#pragma once
// The number formats of the main window's result display. Rounding to digits goes half away
// from zero; the decimal separator is the default locale's; there are no group separators.

#include <QString>

#include "engine/RuleSet.h"

namespace formats {

// Punkte: the shortest text of up to 15 significant digits.
QString General(double value);
// "###0"
QString WholeNumber(double value);
// "####": a value that rounds to 0 shows nothing.
QString WholeNumberOrEmpty(double value);
// "+###;-###;0"
QString SignedNumber(double value);
// "0.000"
QString ThreeDecimals(double value);
QString InParentheses(const QString& text);
// A number with up to `decimals` decimals, trailing zeros dropped: 0,875, 1,667, 28.
QString Decimal(double value, int decimals);
// The coefficient with the set's decimals: K from 8 June 2026 with one, E and FIDE's K whole.
QString CoefficientText(const pavona::RuleSetInfo& rules, double value);

}  // namespace formats
