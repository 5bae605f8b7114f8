#pragma once
// The calculation state every window shares: the inputs and the results of the main window,
// the further opponents and the E dialog.

#include <array>
#include <cstdint>

namespace pavona {

struct CalcState {
    std::int16_t Runden = 0;
    std::array<std::int16_t, 31> Gegner{};  // index = opponent number 1..30; [0] is unused
    double DwzAlt = 0;
    double Punkte = 0;
    std::int16_t EKoeff = 0;
    std::int16_t JKoeff = 0;
    std::int16_t TIndexCalc = 0;
    double Ewert = 0;
    double Niveau = 0;
    double LeistungLinear = 0;
    double Leistung = 0;
    double DwzNeu = 0;
    double Differenz = 0;
    bool PunkteManuell = false;
    std::int32_t Lifes = 0;
    std::int32_t Calcs = 0;
    bool CalcBlocked = false;

    std::int32_t GebJahr = 0;
    std::int32_t GebMonat = 0;
    std::int32_t GebTag = 0;
    std::int32_t TIndex = 0;
    std::uint16_t HeuteJahr = 0;
    std::uint16_t HeuteMonat = 0;
    std::uint16_t HeuteTag = 0;

    bool operator==(const CalcState&) const = default;
};

// DwzNeu holds this mark when no first rating can be computed.
inline constexpr double kNoFirstRating = 9999;

}  // namespace pavona
