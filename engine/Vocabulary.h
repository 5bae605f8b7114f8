#pragma once
// The words every rule set shares: one player's input, his result and the coefficient with its
// parts. The registry (RuleSet.h) and the sets' own files speak them; the sets need nothing of
// the registry.

#include <optional>
#include <span>
#include <string_view>

namespace pavona {

// The coefficient with the parts it came from. Which parts are meaningful depends on the set;
// its row's parts function lists them.
struct Coefficient {
    double value = 0;  // E (whole number), K (one decimal under WO 2026) or FIDE's K
    bool byHand = false;
    // Rules until 7 June 2026 (and the classic E): E0 = (R0/1000)^4 + J, fB, SBr, the cap applied.
    double e0 = 0;
    double fB = 1;
    double sBr = 0;
    int cap = 0;  // the upper limit that cut: 5 x index, 30 or 150 for E, 80 for K; else 0
    // WO 2026: K = K0 * b + a.
    int k0 = 0;
    double a = 0;
    double b = 1;
};

// One part of a coefficient: its key (the tournament program's JSON), its German label and its
// value; none where the part did not apply this time (a cap that did not cut).
struct CoefficientPart {
    std::string_view key;
    std::string_view label;
    std::optional<double> value;
};

// One player's tournament as the main window has it: only rated opponents' ratings.
struct PlayerInput {
    std::optional<int> oldRating;  // none: a first rating is wanted
    std::span<const int> opponents;
    double points = 0;  // W
    int index = 0;      // evaluations so far
    int age = 0;        // calendar year of the last day minus the year of birth (AgeInYear)
    // Overrides E or K: E counts as a whole number, K to one decimal. Under Klassisch in
    // EvaluateState the state's EKoeff is the one by hand, as the classic engine has it.
    std::optional<double> coefficientByHand;
};

struct PlayerResult {
    int games = 0;
    double points = 0;
    double average = 0;                      // Rc, the opponents' average (0 without games)
    std::optional<double> expected;          // We; for a first rating We at it; none without either
    std::optional<Coefficient> coefficient;  // none without an old rating
    std::optional<int> performance;          // none where the set does not define one
    std::optional<int> newRating;            // the new rating, or the first rating for a new player
    std::optional<double> change;            // newRating - oldRating where both exist
    bool firstRating = false;
    bool published = true;  // false: a FIDE first rating below 1400
};

}  // namespace pavona
