#pragma once
// What one of the federation's rule sets decides for itself; the tables, the whole-number
// iteration and the evaluation of players and tournaments are shared (Iteration.h, Evaluation.h).
// A reform of the rules is one more file that fills one of these.

#include <vector>

#include "engine/Vocabulary.h"

namespace pavona::federation {

struct Rules {
    // The coefficient with its parts, from R0, the age, the index and whether W >= We.
    Coefficient (*coefficient)(int r0, int age, int index, bool atLeastExpected);
    // The new rating from R0, the coefficient as it counts (E whole, K to one decimal), the
    // games, W in half points and We in thousandths.
    int (*newRating)(int r0, double coefficient, int games, int points2, int expected);
    // The factor of W - We in the change, from the coefficient and the games.
    double (*changeFactor)(double coefficient, int games);
    // Whether games against rated players with points2 half points give a first rating.
    bool (*firstRatingAllowed)(int games, int points2);
    // The iteration's result Ri made a first rating.
    int (*correctFirstRating)(int ri);
    // At 100 % a first rating's steps count one fictitious draw against his opponents' average.
    bool fictitiousDraw;
    // The special evaluation: the new players' iteration runs again with the special players'
    // performances in place of their R0.
    bool againWithSpecial;
};

}  // namespace pavona::federation
