#pragma once
// The tournament window's numbers in German: decimal comma, a sign on changes, a dash for none.

#include <QString>
#include <optional>

#include "engine/RuleSet.h"

namespace turnier {

inline constexpr char16_t kNone = u'–';

QString Number(double value, int decimals);
QString Whole(const std::optional<int>& value);
QString Signed(double value, int decimals);
QString Points(double value);
// The coefficient's decimals and symbol, as the rule set's row gives them.
int CoefficientDecimals(pavona::RuleSetId rules);
QString CoefficientName(pavona::RuleSetId rules);
QString DateText(int year, int month, int day);

}  // namespace turnier
