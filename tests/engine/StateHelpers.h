#pragma once
// Small helpers for building calculation states in the engine tests.

#include <cstdint>
#include <initializer_list>
#include <ostream>

#include "engine/Classic.h"

namespace pavona {

// Failure messages name the fields that matter most.
inline void PrintTo(const CalcState& s, std::ostream* os) {
    *os << "{Runden " << s.Runden << ", DwzAlt " << s.DwzAlt << ", Punkte " << s.Punkte
        << (s.PunkteManuell ? " (manuell)" : "") << ", E " << s.EKoeff << ", J " << s.JKoeff
        << ", TIndex " << s.TIndex << "/" << s.TIndexCalc << ", Geb " << s.GebTag << '.'
        << s.GebMonat << '.' << s.GebJahr << ", Ewert " << s.Ewert << ", Niveau " << s.Niveau
        << ", Leistung " << s.Leistung << ", DwzNeu " << s.DwzNeu << ", Differenz " << s.Differenz
        << ", Calcs " << s.Calcs << ", Lifes " << s.Lifes << (s.CalcBlocked ? ", blocked" : "")
        << ", Gegner";
    for (std::size_t i = 1; i < s.Gegner.size(); ++i) {
        if (s.Gegner[i] != 0) {
            *os << ' ' << i << ':' << s.Gegner[i];
        }
    }
    *os << '}';
}

}  // namespace pavona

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
