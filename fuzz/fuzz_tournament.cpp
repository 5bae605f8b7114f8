// Feeds arbitrary bytes to the tournament file's reader (ReadTournamentFile: TRF and what else
// it knows by the content) and the players-file reader, and, where both read,
// builds the tournament from them: errors and notices must be the program's own with valid UTF-8
// texts, and a tournament read from TRF must have every rated game on both sides (the
// federation's report may rate a game for one side only).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/Text.h"
#include "tournament/Assemble.h"
#include "tournament/Evaluation.h"
#include "tournament/PlayersCsv.h"
#include "tournament/TrfReader.h"

namespace {

using namespace pavona;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckTournament(const pavona::Tournament& t, bool bothSides) {
    const int n = static_cast<int>(t.players.size());
    std::map<std::pair<int, int>, double> scored;  // (player, opponent) -> points
    std::map<std::pair<int, int>, int> count;
    for (int i = 0; i < n; ++i) {
        const pavona::TournamentPlayer& p = t.players[static_cast<std::size_t>(i)];
        Require(base::IsValidUtf8(p.name));
        for (const pavona::TournamentGame& g : p.games) {
            Require(g.opponent >= 0 && g.opponent < n && g.opponent != i);
            Require(g.points == 0 || g.points == 0.5 || g.points == 1);
            scored[{i, g.opponent}] += g.points;
            ++count[{i, g.opponent}];
        }
    }
    if (!bothSides) {
        return;
    }
    for (const auto& [pair, games] : count) {
        const std::pair<int, int> back{pair.second, pair.first};
        Require(count[back] == games);
        Require(scored[pair] + scored[back] == games);
    }
}

std::optional<tournament::TrfFile> Trf(std::string_view bytes) {
    try {
        tournament::TrfFile trf = tournament::ReadTournamentFile(bytes, "f.trf");
        Require(!trf.players.empty());
        return trf;
    } catch (const base::InputError& e) {
        Require(base::IsValidUtf8(e.what()) && e.line() >= 0 && e.column() >= 0);
    }
    return std::nullopt;
}

std::optional<tournament::PlayersFile> Csv(std::string_view bytes) {
    try {
        tournament::PlayersFile csv = tournament::ReadPlayersCsv(bytes, "f.csv");
        for (const std::string& n : csv.notices) {
            Require(base::IsValidUtf8(n));
        }
        for (const tournament::CsvPlayer& p : csv.players) {
            Require(base::IsValidUtf8(p.name));
            Require(!p.name.empty() || !p.fideId.empty());
        }
        return csv;
    } catch (const base::InputError& e) {
        Require(base::IsValidUtf8(e.what()));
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
    const auto csv = Csv(split == std::string_view::npos ? bytes : bytes.substr(split + 1));
    if (trf) {
        for (const std::string& n : trf->notices) {
            Require(base::IsValidUtf8(n));
        }
        try {
            const tournament::AssembledTournament a =
                tournament::AssembleTournament(*trf, csv ? &*csv : nullptr);
            CheckTournament(a.tournament, !trf->report.has_value());
            Require(a.sources.size() == a.tournament.players.size());
            Require(a.facts.ratedGames >= 0 && a.facts.unpaired >= 0);
            for (const std::string& n : a.notices) {
                Require(base::IsValidUtf8(n));
            }
            using pavona::RuleSetId;
            for (const RuleSetId rules : {RuleSetId::Klassisch, RuleSetId::WoBis2026,
                                          RuleSetId::Wo2026, RuleSetId::FideElo}) {
                for (const std::string& n : tournament::MissingValues(a, rules)) {
                    Require(base::IsValidUtf8(n));
                }
            }
        } catch (const base::InputError& e) {
            Require(csv.has_value() && base::IsValidUtf8(e.what()));
        }
    }
    return 0;
}
