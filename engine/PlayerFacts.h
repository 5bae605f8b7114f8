#pragma once
// What every rule set reads the same way from a player's input: the score in half points, the
// age by calendar year and the age coefficient J.

#include <optional>

namespace pavona {

// W in half points when it is a whole or half point from 0 to games, else nothing.
std::optional<int> TryHalfPoints(double points, int games);
// The same; any other score is refused with the German message.
int HalfPoints(double points, int games);

// The calendar year of the evaluation minus the year of birth. Without a year of birth a player
// counts as an adult: every rule that looks at the age treats 26 and over alike.
inline constexpr int kAgeWithoutBirthYear = 26;
int AgeInYear(int year, std::optional<int> birthYear);

// J by age: 5 up to 20, 10 from 21 to 25, 15 from 26.
int J(int age);

}  // namespace pavona
