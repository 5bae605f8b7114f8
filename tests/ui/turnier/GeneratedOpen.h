#pragma once
// A generated open of invented players for the tournament window's tests, benchmark and
// pictures: a TRF file and its players file, written into the given paths.

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace turnier_test {

// Invented names from invented syllables.
inline std::string GeneratedName(int i) {
    static const char* const first[] = {"Ar", "Bel", "Cor", "Dan", "Eri", "Fal", "Gun", "Hel"};
    static const char* const middle[] = {"ben", "dor", "gel", "lin", "mar", "sen", "tal", "wen"};
    static const char* const given[] = {"Anno", "Bero", "Cilla", "Dorte", "Emo", "Frida"};
    return std::string(first[i % 8]) + middle[(i / 8) % 8] + "-" + std::to_string(i / 64) + ", " +
           given[i % 6];
}

struct GeneratedOpen {
    int players = 500;
    int rounds = 11;
    // Every twentieth rated player (start numbers 5, 25, 45, …) has no index in the players
    // file: 25 of 500.
    bool someWithoutIndex = false;
};

// Round r pairs player i with i XOR r: a perfect pairing of 512 places, never twice the same
// one; whose partner is beyond the field has an unpaired round. Ratings fall with the start
// number; one in ten players has no DWZ (a new player).
inline void WriteGeneratedOpen(const QString& trfPath, const QString& csvPath,
                               const GeneratedOpen& g = {}) {
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<std::vector<char>> result(g.players, std::vector<char>(g.rounds + 1, ' '));
    for (int r = 1; r <= g.rounds; ++r) {
        for (int i = 0; i < g.players; ++i) {
            const int o = i ^ r;
            if (o >= g.players || o < i) {
                continue;
            }
            const double u = chance(random);
            result[i][r] = u < 0.45 ? '1' : u < 0.75 ? '=' : '0';
            result[o][r] = result[i][r] == '1' ? '0' : result[i][r] == '0' ? '1' : '=';
        }
    }
    std::string trf = "012 Generiertes Open\n052 2026/10/04\n";
    std::string csv = "Name;DWZ;Index;Geburtsjahr\n";
    char line[256];
    for (int i = 0; i < g.players; ++i) {
        const int rating = 2400 - i * 3;
        double points = 0;
        std::string rounds;
        for (int r = 1; r <= g.rounds; ++r) {
            const int o = i ^ r;
            if (o >= g.players) {
                rounds += "  0000 - U";
                continue;
            }
            const char c = result[i][r];
            points += c == '1' ? 1 : c == '=' ? 0.5 : 0;
            std::snprintf(line, sizeof line, "  %4d %c %c", o + 1,
                          (i < o) == (r % 2 == 1) ? 'w' : 'b', c);
            rounds += line;
        }
        std::snprintf(line, sizeof line, "001 %4d m    %-33s %4d GER %11d %04d/01/01 %4.1f %4d",
                      i + 1, GeneratedName(i).c_str(), rating, 90000000 + i, 1950 + i % 60, points,
                      i + 1);
        trf += line + rounds + "\n";
        if (i % 10 != 9) {
            const bool index = !g.someWithoutIndex || i % 20 != 4;
            csv += GeneratedName(i) + ";" + std::to_string(rating - 40) + ";" +
                   (index ? std::to_string(1 + i % 40) : std::string()) + ";" +
                   std::to_string(1950 + i % 60) + "\n";
        }
    }
    QFile t(trfPath);
    QFile c(csvPath);
    if (!t.open(QIODevice::WriteOnly) || !c.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    t.write(trf.data(), static_cast<qint64>(trf.size()));
    c.write(csv.data(), static_cast<qint64>(csv.size()));
}

}  // namespace turnier_test
