// Feeds arbitrary bytes to the TRF reader and the players-file reader, and, where both read,
// builds the tournament from them: errors and notices must be the program's own with valid UTF-8
// texts, and a tournament read must have every rated game on both sides.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tournament/Assemble.h"
#include "tournament/Errors.h"
#include "tournament/PlayersCsv.h"
#include "tournament/Text.h"
#include "tournament/TrfReader.h"

namespace {

using namespace pavona::auswertung;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckTournament(const pavona::Tournament& t) {
    const int n = static_cast<int>(t.players.size());
    // Points are multiples of a half, which a double holds exactly, so the sums below can be
    // compared with ==.
    std::map<std::pair<int, int>, double> scored;  // (player, opponent) -> points
    std::map<std::pair<int, int>, int> count;
    for (int i = 0; i < n; ++i) {
        const pavona::TournamentPlayer& p = t.players[static_cast<std::size_t>(i)];
        Require(IsValidUtf8(p.name));
        for (const pavona::TournamentGame& g : p.games) {
            Require(g.opponent >= 0 && g.opponent < n && g.opponent != i);
            Require(g.points == 0 || g.points == 0.5 || g.points == 1);
            scored[{i, g.opponent}] += g.points;
            ++count[{i, g.opponent}];
        }
    }
    for (const auto& [pair, games] : count) {
        const std::pair<int, int> back{pair.second, pair.first};
        // A missing way back is inserted here as 0 and differs from `games`, which is at least 1.
        // Inserting into a std::map leaves the running iteration valid.
        Require(count[back] == games);
        // A rated game shares out one point: two games with 1 and 0.5 on one side need 0 and 0.5
        // on the other, and 1.5 + 0.5 = 2.
        Require(scored[pair] + scored[back] == games);
    }
}

// Only an InputError counts as a refusal; another exception leaves the function and is found as a
// crash. A refusal gives nullopt, and the tournament is then not built.
std::optional<TrfFile> Trf(std::string_view bytes) {
    try {
        TrfFile trf = ReadTrf(bytes, "f.trf");
        Require(!trf.players.empty());
        return trf;
    } catch (const InputError& e) {
        Require(IsValidUtf8(e.what()) && e.line() >= 0 && e.column() >= 0);
    }
    return std::nullopt;
}

std::optional<PlayersFile> Csv(std::string_view bytes) {
    try {
        PlayersFile csv = ReadPlayersCsv(bytes, "f.csv");
        for (const std::string& n : csv.notices) {
            Require(IsValidUtf8(n));
        }
        for (const CsvPlayer& p : csv.players) {
            Require(IsValidUtf8(p.name));
            // A player without a name is accepted as long as there is a FIDE ID.
            Require(!p.name.empty() || !p.fideId.empty());
        }
        return csv;
    } catch (const InputError& e) {
        Require(IsValidUtf8(e.what()));
    }
    return std::nullopt;
}

}  // namespace

// A form feed splits the input into a TRF part and a players-file part.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\f');
    const std::string_view trfBytes = bytes.substr(0, split);
    const auto trf = Trf(trfBytes);
    // Without a form feed both readers get the whole input; otherwise the form feed itself belongs
    // to neither part.
    const auto csv = Csv(split == std::string_view::npos ? bytes : bytes.substr(split + 1));
    if (trf) {
        for (const std::string& n : trf->notices) {
            Require(IsValidUtf8(n));
        }
        try {
            // A players file that was refused is passed as null, and the tournament is built from
            // the TRF part alone.
            const AssembledTournament a = AssembleTournament(*trf, csv ? &*csv : nullptr);
            CheckTournament(a.tournament);
            Require(a.sources.size() == a.tournament.players.size());
            Require(a.facts.ratedGames >= 0 && a.facts.unpaired >= 0);
            for (const std::string& n : a.notices) {
                Require(IsValidUtf8(n));
            }
            using pavona::RuleSetId;
            for (const RuleSetId rules : {RuleSetId::Klassisch, RuleSetId::WoBis2026,
                                          RuleSetId::Wo2026, RuleSetId::FideElo}) {
                for (const std::string& n : MissingValues(a, rules)) {
                    Require(IsValidUtf8(n));
                }
            }
        } catch (const InputError& e) {
            // Assembling may refuse only when a players file takes part; a TRF file that was read
            // must build on its own.
            Require(csv.has_value() && IsValidUtf8(e.what()));
        }
    }
    return 0;
}
