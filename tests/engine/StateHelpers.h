#pragma once
// Small helpers for building calculation states in the engine tests.

#include <cstdint>
#include <initializer_list>

#include "engine/Engine.h"

namespace pavona::testing {

// Opponents into places 1, 2, ... in order.
inline void SetOpponents(CalcState& s, std::initializer_list<int> ratings) {
    s.Gegner.fill(0);
    int place = 1;
    for (int r : ratings) {
        s.Gegner[place++] = static_cast<std::int16_t>(r);
    }
}

// Results that no evaluation computes, to see which ones an evaluation leaves alone.
inline void MarkResults(CalcState& s) {
    s.Ewert = -1.25;
    s.Niveau = -2.25;
    s.LeistungLinear = -3.25;
    s.Leistung = -4.25;
    s.DwzNeu = -5.25;
    s.Differenz = -6.25;
}

}  // namespace pavona::testing
