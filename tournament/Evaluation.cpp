/*
 * Turns a tournament file and an optional players file into one Evaluation that carries the
 * inputs, the chosen rules, the notices and the result together. EvaluateFiles only reads and
 * hands over to EvaluateInputs, where the order matters: the rules must stand before the lists
 * fill gaps, and the filling must be done before the notices are gathered and the tournament is
 * evaluated. ReportOf then views the finished Evaluation without evaluating again.
 */
#include "tournament/Evaluation.h"

#include <chrono>

#include "base/Errors.h"
#include "tournament/DsbReport.h"
#include "tournament/Files.h"

namespace pavona::tournament {

namespace {

int CurrentYear() {
    // system_clock counts in UTC, so around New Year the year changes with UTC and not with local
    // time.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day{today}.year());
}

}  // namespace

TrfFile ReadTournamentFile(std::string_view bytes, std::string_view fileName) {
    // Each further format is one more branch here, told apart by its first bytes.
    if (LooksLikeXml(bytes)) {
        return ReadDsbReport(bytes, fileName);
    }
    return ReadTrf(bytes, fileName);
}

RuleSetId ChooseRules(std::optional<RuleSetId> named, const Tournament& tournament,
                      std::string_view fileName) {
    // A named set returns before the date is looked at, so a file without a last day fails only
    // when nothing was named.
    if (named) {
        return *named;
    }
    if (!tournament.lastDay) {
        throw Error(std::string(fileName) +
                    ": die Datei nennt keinen letzten Turniertag (weder Zeile 052 noch "
                    "Rundendaten in 132); die Regeln bitte mit --regeln angeben");
    }
    const Date& d = *tournament.lastDay;
    return RuleSetForDate(d.year, d.month, d.day);
}

std::vector<std::string> Notices(const AssembledTournament& assembled, RuleSetId rules,
                                 const std::vector<std::string>& fromLists) {
    std::vector<std::string> notices = assembled.notices;
    notices.insert(notices.end(), fromLists.begin(), fromLists.end());
    // The strings can be moved out because the loop owns the temporary vector MissingValues
    // returns.
    for (std::string& missing : MissingValues(assembled, rules)) {
        notices.push_back(std::move(missing));
    }
    return notices;
}

TournamentResult EvaluateAssembled(const AssembledTournament& assembled, RuleSetId rules,
                                   const EvaluationOptions& options) {
    TournamentOptions evaluation;
    evaluation.lift = options.lift;
    // Without a date in the file the age goes by this year.
    evaluation.year = options.year ? *options.year : CurrentYear();
    return EvaluateTournament(rules, assembled.tournament, evaluation);
}

Evaluation EvaluateFiles(const std::string& tournamentPath, const std::string& playersPath,
                         const EvaluationOptions& options) {
    TrfFile file = ReadTournamentFile(ReadFile(tournamentPath), tournamentPath);
    std::optional<PlayersFile> players;
    if (!playersPath.empty()) {
        players = ReadPlayersCsv(ReadFile(playersPath), playersPath);
    }
    // The pointer leads into the local optional, which lives until EvaluateInputs has returned.
    return EvaluateInputs(std::move(file), players ? &*players : nullptr, options);
}

Evaluation EvaluateInputs(TrfFile file, const PlayersFile* players,
                          const EvaluationOptions& options) {
    Evaluation e;
    e.file = std::move(file);
    e.assembled = AssembleTournament(e.file, players);
    const Tournament& tournament = e.assembled.tournament;
    // Kept even when options.rules names another set, so that both can be compared. The guard
    // keeps ChooseRules from throwing here.
    if (tournament.lastDay) {
        e.rulesByDate = ChooseRules(std::nullopt, tournament, e.file.fileName);
    }
    // First the named set, then the last day's, then undated. If all three are empty there is no
    // last day either, and ChooseRules throws.
    e.rules = ChooseRules(options.rules   ? options.rules
                          : e.rulesByDate ? e.rulesByDate
                                          : options.undated,
                          tournament, e.file.fileName);
    // A set taken from undated counts as named too, since no date chose it.
    e.rulesNamed = options.rules || !e.rulesByDate;
    e.lift = options.lift;
    // Must precede Notices: MissingValues looks at e.assembled, which is handed over here to be
    // filled.
    e.fromLists = FillFromLists(options.openLists, options.database, e.rules, e.file, e.assembled,
                                options.listDate);
    e.notices = Notices(e.assembled, e.rules, e.fromLists.notices);
    // The callback sees e with everything but the result, which is still default-constructed.
    if (options.prepared) {
        options.prepared(e);
    }
    if (options.strict && !e.notices.empty()) {
        throw Error("wegen --streng keine Auswertung (" + std::to_string(e.notices.size()) +
                    (e.notices.size() == 1 ? " Meldung)" : " Meldungen)"));
    }
    e.result = EvaluateAssembled(e.assembled, e.rules, options);
    return e;
}

Report ReportOf(const Evaluation& evaluation) {
    return Report{evaluation.assembled, evaluation.result, evaluation.lift, evaluation.rulesNamed,
                  evaluation.fromLists.list};
}

}  // namespace pavona::tournament
