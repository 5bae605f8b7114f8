#include "ui/turnier/Session.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/auswertung/Files.h"
#include "app/auswertung/Output.h"
#include "app/auswertung/Program.h"
#include "engine/Errors.h"
#include "tournament/Assemble.h"
#include "tournament/WritePlayers.h"

namespace turnier {

namespace {

namespace aw = pavona::auswertung;

std::optional<int> Get(const pavona::TournamentPlayer& p, Field field) {
    switch (field) {
        case Field::Dwz:
            return p.dwz;
        case Field::Index:
            return p.index > 0 ? std::optional<int>(p.index) : std::nullopt;
        case Field::BirthYear:
            return p.birthYear;
        case Field::FideK:
            return p.fideK;
    }
    return std::nullopt;
}

void Set(pavona::TournamentPlayer& p, Field field, std::optional<int> value) {
    switch (field) {
        case Field::Dwz:
            p.dwz = value;
            break;
        case Field::Index:
            p.index = value.value_or(0);
            break;
        case Field::BirthYear:
            p.birthYear = value;
            break;
        case Field::FideK:
            p.fideK = value;
            break;
    }
}

// The ranges a value can have; the readers take what the files give, a typed value is checked.
void CheckRange(Field field, int value) {
    const auto refuse = [](const char* what, int low, int high) {
        throw pavona::Error(std::string(what) + " zwischen " + std::to_string(low) + " und " +
                            std::to_string(high) + " eingeben");
    };
    switch (field) {
        case Field::Dwz:
            if (value < 1 || value > 3000) {
                refuse("Bitte eine DWZ", 1, 3000);
            }
            break;
        case Field::Index:
            if (value < 1 || value > 999) {
                refuse("Bitte einen Index", 1, 999);
            }
            break;
        case Field::BirthYear:
            if (value < 1900 || value > 2100) {
                refuse("Bitte ein Geburtsjahr", 1900, 2100);
            }
            break;
        case Field::FideK:
            if (value < 1 || value > 40) {
                refuse("Bitte einen K-Faktor", 1, 40);
            }
            break;
    }
}

std::vector<std::array<Source, kFields>> NoEdits(std::size_t players) {
    std::array<Source, kFields> none;
    none.fill(Source::None);
    return std::vector<std::array<Source, kFields>>(players, none);
}

// "Lindner, Jonas" -> the folded surname and given name.
std::pair<std::string, std::string> FoldedName(const std::string& name) {
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos) {
        return {pavona::lists::FoldName(name), {}};
    }
    return {pavona::lists::FoldName(name.substr(0, comma)),
            pavona::lists::FoldName(name.substr(comma + 1))};
}

// One player of the lists: a DWZ entry per club membership, so entries with the same player
// number (or, without one, the same values) are one.
bool SamePlayer(const pavona::lists::Player& a, const pavona::lists::Player& b) {
    if (a.source != b.source) {
        return false;
    }
    if (a.source == pavona::lists::Source::Fide) {
        return a.fideId == b.fideId;
    }
    if (!a.federationId.empty() || !b.federationId.empty()) {
        return a.federationId == b.federationId;
    }
    return a.name == b.name && a.birthYear == b.birthYear && a.dwz == b.dwz && a.index == b.index;
}

}  // namespace

void Session::OpenTrf(const std::string& path) {
    aw::TrfFile trf = aw::ReadTrf(aw::ReadFile(path), path);
    std::vector<std::string> warnings;
    pavona::Tournament fromTrf = aw::Assemble(trf, nullptr, warnings);
    std::optional<RuleSetId> byDate;
    std::string message;
    try {
        byDate = aw::ChooseRules(aw::Options{}, fromTrf, path);
    } catch (const pavona::Error&) {
        message =
            "Die Datei nennt keinen letzten Turniertag (weder Zeile 052 noch Rundendaten "
            "in 132); das Regelwerk bitte selbst wählen.";
    }
    Session next = *this;
    next.open_ = true;
    next.trfPath_ = path;
    next.playersPath_.clear();
    next.trf_ = std::move(trf);
    next.withFile_ = fromTrf;
    next.tournament_ = fromTrf;
    next.fromTrf_ = std::move(fromTrf);
    next.set_ = NoEdits(next.tournament_.players.size());
    next.warnings_ = std::move(warnings);
    next.rulesByDate_ = byDate;
    next.rulesMessage_ = message;
    if (byDate) {
        next.rules_ = *byDate;
    }
    next.Evaluate();
    *this = std::move(next);
}

void Session::OpenPlayers(const std::string& path) {
    if (!open_) {
        throw pavona::Error("Bitte zuerst eine Turnierdatei öffnen");
    }
    const aw::PlayersFile players = aw::ReadPlayersCsv(aw::ReadFile(path), path);
    std::vector<std::string> warnings;
    pavona::Tournament withFile = aw::Assemble(trf_, &players, warnings);
    Session next = *this;
    next.playersPath_ = path;
    next.tournament_ = withFile;
    next.withFile_ = std::move(withFile);
    next.set_ = NoEdits(next.tournament_.players.size());
    next.warnings_ = std::move(warnings);
    next.Evaluate();
    *this = std::move(next);
}

void Session::SetRules(RuleSetId rules) {
    const RuleSetId old = rules_;
    rules_ = rules;
    if (open_) {
        try {
            Evaluate();
        } catch (...) {
            rules_ = old;
            Evaluate();
            throw;
        }
    }
}

void Session::SetLift(bool lift) {
    lift_ = lift;
    if (open_) {
        Evaluate();
    }
}

void Session::SetTarget(std::optional<int> target) {
    target_ = target;
    if (open_) {
        Forecasts();
    }
}

void Session::Edit(std::size_t player, Field field, std::optional<int> value) {
    if (value) {
        CheckRange(field, *value);
    }
    SetValues(player, {{field, value}}, Source::Edited);
}

void Session::Assign(std::size_t player,
                     const std::vector<std::pair<Field, std::optional<int>>>& values,
                     Source source) {
    pavona::TournamentPlayer& p = tournament_.players.at(player);
    for (const auto& [field, value] : values) {
        Set(p, field, value);
        set_[player][static_cast<std::size_t>(field)] =
            Get(withFile_.players[player], field) != value ? source : Source::None;
    }
}

void Session::SetValues(std::size_t player,
                        const std::vector<std::pair<Field, std::optional<int>>>& values,
                        Source source) {
    const pavona::TournamentPlayer old = tournament_.players.at(player);
    const std::array<Source, kFields> oldSet = set_.at(player);
    Assign(player, values, source);
    try {
        Evaluate();
    } catch (...) {
        tournament_.players[player] = old;
        set_[player] = oldSet;
        Evaluate();
        throw;
    }
}

std::vector<pavona::lists::Player> Session::ListEntries(const pavona::lists::Database& lists,
                                                        std::size_t player) const {
    const pavona::TournamentPlayer& p = tournament_.players.at(player);
    std::vector<pavona::lists::Player> found;
    if (!p.fideId.empty()) {
        found = lists.Lookup(p.fideId);
    }
    const auto [surname, given] = FoldedName(p.name);
    for (pavona::lists::Player& entry : lists.FindByFoldedName(surname, given)) {
        const bool known = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            return f.source == entry.source && f.id == entry.id;
        });
        if (!known) {
            found.push_back(std::move(entry));
        }
    }
    return found;
}

void Session::TakeListEntry(std::size_t player, const pavona::lists::Player& entry) {
    std::vector<std::pair<Field, std::optional<int>>> values;
    if (entry.source == pavona::lists::Source::Dwz) {
        if (entry.dwz) {
            values.emplace_back(Field::Dwz, entry.dwz);
            values.emplace_back(Field::Index, entry.index);
        }
    } else if (entry.fideK) {
        values.emplace_back(Field::FideK, entry.fideK);
    }
    if (entry.birthYear) {
        values.emplace_back(Field::BirthYear, entry.birthYear);
    }
    if (!values.empty()) {
        SetValues(player, values, Source::RatingList);
    }
}

ListFill Session::FillFromLists(const pavona::lists::Database& lists) {
    const pavona::Tournament oldTournament = tournament_;
    const auto oldSet = set_;
    ListFill fill;
    for (std::size_t i = 0; i < tournament_.players.size(); ++i) {
        const bool wantsDwz = Missing(i, Field::Dwz) || Missing(i, Field::Index);
        const bool wantsYear = Missing(i, Field::BirthYear);
        if (!wantsDwz && !wantsYear) {
            continue;
        }
        const std::string& name = tournament_.players[i].name;
        std::vector<pavona::lists::Player> dwz;
        std::vector<pavona::lists::Player> fide;
        for (pavona::lists::Player& entry : ListEntries(lists, i)) {
            auto& same = entry.source == pavona::lists::Source::Dwz ? dwz : fide;
            if (std::none_of(same.begin(), same.end(),
                             [&](const auto& e) { return SamePlayer(e, entry); })) {
                same.push_back(std::move(entry));
            }
        }
        if (dwz.size() > 1 || fide.size() > 1) {
            fill.unsettled.push_back(name + ": mehrere Einträge in den Listen");
            continue;
        }
        const pavona::TournamentPlayer& p = tournament_.players[i];
        std::vector<std::pair<Field, std::optional<int>>> values;
        if (!dwz.empty() && dwz[0].dwz) {
            if (!p.dwz) {
                values.emplace_back(Field::Dwz, dwz[0].dwz);
            }
            if (p.index == 0 && dwz[0].index) {
                values.emplace_back(Field::Index, dwz[0].index);
            }
        }
        if (wantsYear) {
            const auto& year = !dwz.empty() && dwz[0].birthYear ? dwz[0].birthYear
                               : !fide.empty()                  ? fide[0].birthYear
                                                                : std::nullopt;
            if (year) {
                values.emplace_back(Field::BirthYear, year);
            }
        }
        if (values.empty()) {
            fill.unsettled.push_back(name + (dwz.empty() && fide.empty()
                                                 ? ": nicht in den Listen"
                                                 : ": die Listen geben den fehlenden Wert nicht"));
            continue;
        }
        Assign(i, values, Source::RatingList);
        ++fill.players;
        fill.values += static_cast<int>(values.size());
    }
    try {
        Evaluate();
    } catch (...) {
        tournament_ = oldTournament;
        set_ = oldSet;
        Evaluate();
        throw;
    }
    return fill;
}

std::optional<int> Session::Value(std::size_t player, Field field) const {
    return Get(tournament_.players.at(player), field);
}

Source Session::SourceOf(std::size_t player, Field field) const {
    const std::optional<int> value = Value(player, field);
    if (const Source set = set_.at(player)[static_cast<std::size_t>(field)]; set != Source::None) {
        return value ? set : Source::None;
    }
    if (!value) {
        return Source::None;
    }
    return Get(fromTrf_.players[player], field) == value ? Source::TrfFile : Source::PlayersFile;
}

bool Session::Missing(std::size_t player, Field field) const {
    const pavona::TournamentPlayer& p = tournament_.players.at(player);
    const bool dwzRules = rules_ != RuleSetId::FideElo;
    switch (field) {
        case Field::Dwz:
            // A player without one is evaluated as new; the table shows that he is.
            return dwzRules && !p.dwz;
        case Field::Index:
            return dwzRules && p.dwz && p.index == 0;
        case Field::BirthYear:
            return !p.birthYear;
        case Field::FideK:
            return false;
    }
    return false;
}

void Session::Evaluate() {
    pavona::TournamentOptions options;
    options.lift = lift_;
    result_ = pavona::EvaluateTournament(rules_, tournament_, options);
    Forecasts();
}

// Rounds left: the rounds the file dates or any player's line holds, beyond the ones a
// player's line fills. In a round robin (as many rounds as a player has opponents) the
// remaining opponents are the ones he has not met; otherwise they count at his average.
void Session::Forecasts() {
    const std::size_t count = tournament_.players.size();
    std::size_t rounds = trf_.roundDates.size();
    for (const aw::TrfPlayer& p : trf_.players) {
        rounds = std::max(rounds, p.rounds.size());
    }
    rounds_ = static_cast<int>(rounds);
    const bool roundRobin =
        count > 1 && (rounds == count - 1 || (count % 2 == 1 && rounds == count));
    std::vector<int> indexOf(1, -1);
    for (std::size_t i = 0; i < trf_.players.size(); ++i) {
        const auto n = static_cast<std::size_t>(trf_.players[i].startNumber);
        if (indexOf.size() <= n) {
            indexOf.resize(n + 1, -1);
        }
        indexOf[n] = static_cast<int>(i);
    }
    running_ = false;
    forecasts_.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        const aw::TrfPlayer& line = trf_.players[i];
        std::size_t filled = 0;
        std::set<int> met;
        for (const aw::TrfRound& r : line.rounds) {
            if (r.opponent != 0 || r.result != ' ') {
                ++filled;
            }
            if (r.opponent != 0) {
                met.insert(r.opponent);
            }
        }
        PlayerForecast& f = forecasts_[i];
        f.remaining = static_cast<int>(rounds - filled);
        if (f.remaining <= 0) {
            f.remaining = 0;
            continue;
        }
        running_ = true;
        std::vector<int> opponents;
        int atAverage = f.remaining;
        if (roundRobin) {
            for (const aw::TrfPlayer& other : trf_.players) {
                if (other.startNumber != line.startNumber && !met.contains(other.startNumber)) {
                    opponents.push_back(indexOf[static_cast<std::size_t>(other.startNumber)]);
                }
            }
            f.paired = true;
            atAverage = 0;
        }
        f.forecast =
            pavona::ForecastInTournament(tournament_, result_, i, opponents, atAverage, target_);
    }
}

std::string Session::Csv() const {
    return aw::FormatCsv(aw::Report{tournament_, result_, lift_});
}

std::string Session::Json() const {
    return aw::FormatJson(aw::Report{tournament_, result_, lift_});
}

std::string Session::PlayersCsv() const {
    return aw::FormatPlayersCsv(tournament_);
}

}  // namespace turnier
