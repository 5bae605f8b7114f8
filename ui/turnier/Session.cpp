/*
 * Keeps two copies of the assembled tournament: withFile_ as the files gave it and current_ with
 * the window's changes. A change goes into current_, Evaluate computes result_ from it, and
 * Forecasts then works from that result. Opening a file builds a complete new session beside the
 * old one and moves it in at the end, while edits and list fills change current_ in place and put
 * it back if the evaluation throws. set_ remembers, per player and field, which values the window
 * set; SourceOf looks there first and then at the assembly's own sources.
 */
#include "ui/turnier/Session.h"

#include <algorithm>
#include <utility>

#include "base/Text.h"
#include "engine/Errors.h"
#include "lists/TournamentLists.h"
#include "tournament/Assemble.h"
#include "tournament/Files.h"
#include "tournament/Report.h"
#include "tournament/WritePlayers.h"

namespace turnier {

namespace {

// A value as the files (or the window) give it; none where the evaluation uses the rules'
// stand-in (an index of 1, an adult's age).
std::optional<int> Get(const pavona::tournament::AssembledTournament& a, std::size_t i,
                       Field field) {
    const pavona::TournamentPlayer& p = a.tournament.players[i];
    const pavona::tournament::PlayerSources& s = a.sources[i];
    switch (field) {
        case Field::Dwz:
            return p.dwz;
        case Field::Index:
            return s.index == pavona::tournament::ValueSource::Default
                       ? std::nullopt
                       : std::optional<int>(p.index);
        case Field::BirthYear:
            return s.birthYear == pavona::tournament::ValueSource::Default ? std::nullopt
                                                                           : p.birthYear;
        case Field::FideK:
            return p.fideK;
    }
    return std::nullopt;
}

// Sets a value; a value set in the window counts as the players file's, where saving puts it.
// None brings back the assembly's stand-in.
void Set(pavona::tournament::AssembledTournament& a, std::size_t i, Field field,
         std::optional<int> value,
         pavona::tournament::ValueSource from = pavona::tournament::ValueSource::PlayersFile) {
    pavona::TournamentPlayer& p = a.tournament.players[i];
    pavona::tournament::PlayerSources& s = a.sources[i];
    // For index and year of birth, whose source is a plain value with Default for "not given". The
    // sources of DWZ and K are optional and become empty instead.
    const auto source = [&value, from](auto none) { return value ? from : none; };
    switch (field) {
        case Field::Dwz:
            p.dwz = value;
            s.dwz = value ? std::optional<pavona::tournament::ValueSource>(from) : std::nullopt;
            break;
        case Field::Index:
            // Clearing stores 1 together with the source Default, which makes Get report no value
            // again.
            p.index = value.value_or(1);
            s.index = source(pavona::tournament::ValueSource::Default);
            break;
        case Field::BirthYear:
            p.birthYear = value;
            s.birthYear = source(pavona::tournament::ValueSource::Default);
            break;
        case Field::FideK:
            p.fideK = value;
            s.fideK = value ? std::optional<pavona::tournament::ValueSource>(from) : std::nullopt;
            break;
    }
}

// One value and its source as another assembly has it.
void Restore(pavona::tournament::AssembledTournament& to,
             const pavona::tournament::AssembledTournament& from, std::size_t i, Field field) {
    // Copies the source along with the value, which Set could not do: it knows one source for what
    // it is given, not whether the TRF or the players file supplied it.
    pavona::TournamentPlayer& p = to.tournament.players[i];
    const pavona::TournamentPlayer& q = from.tournament.players[i];
    pavona::tournament::PlayerSources& s = to.sources[i];
    const pavona::tournament::PlayerSources& r = from.sources[i];
    switch (field) {
        case Field::Dwz:
            p.dwz = q.dwz;
            s.dwz = r.dwz;
            break;
        case Field::Index:
            p.index = q.index;
            s.index = r.index;
            break;
        case Field::BirthYear:
            p.birthYear = q.birthYear;
            s.birthYear = r.birthYear;
            break;
        case Field::FideK:
            p.fideK = q.fideK;
            s.fideK = r.fideK;
            break;
    }
}

// The ranges a value can have; the readers take what the files give, a typed value is checked.
void CheckRange(Field field, int value) {
    // Throws in every case, so a value that passes its check reaches the break. A DWZ of 3001
    // gives "Bitte eine DWZ zwischen 1 und 3000 eingeben"; both bounds are themselves allowed.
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

std::vector<std::array<CellSource, kFields>> NoEdits(std::size_t players) {
    std::array<CellSource, kFields> none;
    // Filled explicitly, since None is not the first enumerator: a zeroed array would read as
    // TrfFile.
    none.fill(CellSource::None);
    return std::vector<std::array<CellSource, kFields>>(players, none);
}

// "Lindner, Jonas" -> the folded surname and given name.
std::pair<std::string, std::string> FoldedName(const std::string& name) {
    // Splits at the first comma. A name without one counts wholly as the surname, with an empty
    // given name.
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos) {
        return {pavona::base::NormalisedName(name), {}};
    }
    return {pavona::base::NormalisedName(name.substr(0, comma)),
            pavona::base::NormalisedName(name.substr(comma + 1))};
}

}  // namespace

pavona::tournament::EvaluationOptions Session::Options() const {
    // Leaves the rules open; each caller adds them as it needs, as a fallback (undated), as the
    // fixed set (rules) or as an argument of its own.
    pavona::tournament::EvaluationOptions options;
    options.lift = lift_;
    return options;
}

void Session::Take(pavona::tournament::Evaluation evaluation) {
    trf_ = std::move(evaluation.file);
    // Copied first and moved second; the other way round current_ would get an emptied assembly.
    current_ = evaluation.assembled;
    withFile_ = std::move(evaluation.assembled);
    // Sized by the new players, so set_ has a row for each index that current_ has.
    set_ = NoEdits(current_.tournament.players.size());
    rulesByDate_ = evaluation.rulesByDate;
    rules_ = evaluation.rules;
    result_ = std::move(evaluation.result);
    unsaved_ = false;
    list_.clear();
    clubs_.clear();
    // Comes last because it reads the file, the assembly and the result taken above. Target, lift
    // and list date are not touched and carry over to the new tournament.
    Forecasts();
}

void Session::OpenTrf(const std::string& path) {
    pavona::tournament::EvaluationOptions options = Options();
    // Without a last day the set chosen in the window stays.
    options.undated = rules_;
    // All work happens on a copy. If reading or evaluating throws, the last assignment is never
    // reached and the open tournament remains untouched.
    Session next = *this;
    next.Take(pavona::tournament::EvaluateFiles(path, "", options));
    next.open_ = true;
    next.trfPath_ = path;
    next.playersPath_.clear();
    next.rulesMessage_ =
        next.rulesByDate_ ? ""
                          : "Die Datei nennt keinen letzten Turniertag (weder Rundendaten in 132 "
                            "noch Zeile 052); das Regelwerk bitte selbst wählen.";
    *this = std::move(next);
}

void Session::OpenPlayers(const std::string& path) {
    if (!open_) {
        throw pavona::Error("Bitte zuerst eine Turnierdatei öffnen");
    }
    const pavona::tournament::PlayersFile players =
        pavona::tournament::ReadPlayersCsv(pavona::tournament::ReadFile(path), path);
    pavona::tournament::EvaluationOptions options = Options();
    // Passes on the set in use, so a choice made in the window also goes into this evaluation. The
    // TRF is not read again; trf_ still holds it.
    options.rules = rules_;
    Session next = *this;
    next.Take(pavona::tournament::EvaluateInputs(trf_, &players, options));
    next.playersPath_ = path;
    *this = std::move(next);
}

pavona::tournament::DsbReport Session::Report(const pavona::tournament::DsbReportOptions& options,
                                              const std::filesystem::path& database) const {
    pavona::tournament::DsbReportOptions withLists = options;
    // Replaces whatever identities the caller's options carry, looked up for the assembly with its
    // edits and for the list date chosen in the window.
    withLists.identities = pavona::tournament::IdentitiesFromLists(
        pavona::lists::OpenTournamentLists, database, trf_, current_, listDate_);
    return pavona::tournament::WriteDsbReport(trf_, current_, withLists);
}

std::vector<std::string> Session::Notices() const {
    // Worked out anew on each call, so the notices follow edits and a change of rules.
    return pavona::tournament::Notices(current_, rules_, {});
}

void Session::SetRules(RuleSetId rules) {
    // With no tournament open the set is just stored, and OpenTrf later uses it for a file without
    // a last day.
    const RuleSetId old = rules_;
    rules_ = rules;
    if (open_) {
        try {
            Evaluate();
        } catch (...) {
            rules_ = old;
            // Evaluating again is needed besides resetting the set: result_ may already be the new
            // one if the forecast was what failed.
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
        // The target does not enter the evaluation, so the forecast alone is renewed.
        Forecasts();
    }
}

void Session::Edit(std::size_t player, Field field, std::optional<int> value) {
    // Checked before anything changes. An empty value skips the check, as it clears the field.
    if (value) {
        CheckRange(field, *value);
    }
    SetValues(player, {{field, value}}, CellSource::Edited);
}

void Session::Assign(std::size_t player,
                     const std::vector<std::pair<Field, std::optional<int>>>& values,
                     CellSource source) {
    for (const auto& [field, value] : values) {
        // Compared with the files, not with the value shown. If the file says 1800 and the window
        // 1850, typing 1800 again restores the file's value and source and removes the mark.
        // Clearing a value the files never gave ends here too.
        if (Get(withFile_, player, field) == value) {
            // Back to what the files say, with their source.
            Restore(current_, withFile_, player, field);
            set_[player][static_cast<std::size_t>(field)] = CellSource::None;
        } else {
            Set(current_, player, field, value,
                source == CellSource::RatingList ? pavona::tournament::ValueSource::List
                                                 : pavona::tournament::ValueSource::PlayersFile);
            set_[player][static_cast<std::size_t>(field)] = source;
        }
    }
}

void Session::SetValues(std::size_t player,
                        const std::vector<std::pair<Field, std::optional<int>>>& values,
                        CellSource source) {
    const pavona::tournament::AssembledTournament old = current_;
    // at() rejects a wrong player number before anything is changed; Assign indexes without a
    // check.
    const std::array<CellSource, kFields> oldSet = set_.at(player);
    // All values go in before the one evaluation, so a DWZ is never evaluated with the index of
    // the previous one.
    Assign(player, values, source);
    try {
        Evaluate();
    } catch (...) {
        current_ = old;
        set_[player] = oldSet;
        // Brings result and forecast back in line with the restored values before the error goes
        // on to the caller.
        Evaluate();
        throw;
    }
    unsaved_ = true;
}

std::vector<pavona::lists::Player> Session::ListEntries(const pavona::lists::Database& lists,
                                                        std::size_t player) const {
    const pavona::TournamentPlayer& p = current_.tournament.players.at(player);
    std::vector<pavona::lists::Player> found;
    // Matches by FIDE ID come first in the list, those by name follow.
    if (!p.fideId.empty()) {
        found = lists.Lookup(p.fideId);
    }
    const auto [surname, given] = FoldedName(p.name);
    for (pavona::lists::Player& entry : lists.FindByFoldedName(surname, given)) {
        const bool known = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            // Source and ID together identify an entry: the same number in two different lists
            // means two entries.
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
    if (entry.source == pavona::lists::RatingSystem::Dwz) {
        // Index and DWZ belong together, so an entry without a DWZ leaves both as they are.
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
    // An entry with nothing to offer causes no evaluation and does not mark the session as
    // unsaved.
    if (!values.empty()) {
        SetValues(player, values, CellSource::RatingList);
    }
}

pavona::tournament::ListFill Session::FillFromLists(const std::filesystem::path& database) {
    // The fill works on a copy, so an error while reading the lists leaves current_ alone.
    pavona::tournament::AssembledTournament filled = current_;
    pavona::tournament::ListFill fill = pavona::tournament::FillFromLists(
        pavona::lists::OpenTournamentLists, database, rules_, trf_, filled, listDate_);
    // From here on the filled assembly is in place and the old one is kept for the way back. set_
    // is not changed: for filled values SourceOf finds the origin in the assembly's sources.
    const pavona::tournament::AssembledTournament old = std::exchange(current_, std::move(filled));
    try {
        Evaluate();
    } catch (...) {
        current_ = old;
        Evaluate();
        throw;
    }
    // A fill that found nothing keeps the earlier list name and the saved state; the clubs are
    // replaced either way.
    if (fill.players > 0) {
        unsaved_ = true;
        list_ = fill.list;
    }
    clubs_ = fill.clubs;
    return fill;
}

std::optional<int> Session::Value(std::size_t player, Field field) const {
    return Get(current_, player, field);
}

CellSource Session::SourceOf(std::size_t player, Field field) const {
    // None returned here means there is no value, whereas None in set_ means the window did not
    // set one. That is why this check comes first and the mark second.
    if (!Value(player, field)) {
        return CellSource::None;
    }
    if (const CellSource set = set_.at(player)[static_cast<std::size_t>(field)];
        set != CellSource::None) {
        return set;
    }
    const pavona::tournament::PlayerSources& s = current_.sources.at(player);
    const std::optional<pavona::tournament::ValueSource> from =
        field == Field::Dwz         ? s.dwz
        : field == Field::Index     ? std::optional(s.index)
        : field == Field::BirthYear ? std::optional(s.birthYear)
                                    : s.fideK;
    switch (from.value_or(pavona::tournament::ValueSource::Default)) {
        case pavona::tournament::ValueSource::Trf:
            return CellSource::TrfFile;
        case pavona::tournament::ValueSource::List:
            return CellSource::RatingList;
        // Whatever is neither from the TRF nor from a list is reported as the players file's.
        default:
            return CellSource::PlayersFile;
    }
}

bool Session::Missing(std::size_t player, Field field) const {
    const pavona::TournamentPlayer& p = current_.tournament.players.at(player);
    // Under rules that use FIDE ratings neither DWZ nor index is asked for; the year of birth is
    // asked for under any set.
    const bool dwzRules = !pavona::Info(rules_).fideRatings;
    switch (field) {
        case Field::Dwz:
            // A player without one is evaluated as new; the table shows that he is.
            return dwzRules && !p.dwz;
        case Field::Index:
            // Asked for only beside a DWZ: a player with neither lacks the DWZ but not the index.
            return dwzRules && p.dwz && !Value(player, Field::Index);
        case Field::BirthYear:
            return !Value(player, Field::BirthYear);
        case Field::FideK:
            return false;
    }
    return false;
}

void Session::Evaluate() {
    // Needs current_ and rules_ to be set already, and writes nothing but result_ and, through
    // Forecasts, forecasts_. Callers can therefore undo a failed change by resetting those inputs
    // and calling it again.
    result_ = pavona::tournament::EvaluateAssembled(current_, rules_, Options());
    Forecasts();
}

void Session::Forecasts() {
    forecasts_ =
        pavona::tournament::ForecastRemainingRounds(trf_, current_.tournament, result_, target_);
}

// As pavona-auswertung reports it: a set other than the last day's counts as named.
std::string Session::Csv() const {
    // An empty rulesByDate_ differs from any set, so for a file without a last day the rules count
    // as named as well.
    return pavona::tournament::FormatCsv(
        pavona::tournament::Report{current_, result_, lift_, rulesByDate_ != rules_, list_});
}

std::string Session::Json() const {
    return pavona::tournament::FormatJson(
        pavona::tournament::Report{current_, result_, lift_, rulesByDate_ != rules_, list_});
}

std::string Session::PlayersCsv() const {
    // Does not reset unsaved_; MarkSaved does that once the text has been stored.
    return pavona::tournament::FormatPlayersCsv(current_);
}

}  // namespace turnier
