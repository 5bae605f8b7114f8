#pragma once
// The one evaluation of a tournament from its files, for pavona-auswertung and the tournament
// window alike: the tournament file and the players file read, assembled, the rule set chosen,
// the gaps filled from the rating lists, the notices gathered, the tournament evaluated.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RuleSet.h"
#include "engine/Tournament.h"
#include "tournament/Assemble.h"
#include "tournament/ListFill.h"
#include "tournament/ListJunction.h"
#include "tournament/PlayersCsv.h"
#include "tournament/Report.h"
#include "tournament/TrfReader.h"

namespace pavona::tournament {

struct Evaluation;

struct EvaluationOptions {
    std::optional<RuleSetId> rules;  // named; none: the set of the last day
    // The set when none is named and the file names no last day; none: that is an error.
    std::optional<RuleSetId> undated;
    bool lift = false;
    // The year ages count by when the file names no last day; none: this year.
    std::optional<int> year;
    // The rating lists' implementation (lists::OpenTournamentLists); none: no values from the
    // lists (--ohne-liste).
    ListOpener openLists;
    std::filesystem::path database;  // empty: the default database, where there is one
    std::optional<Date> listDate;    // the rating lists' snapshot; none: the one that fits
    bool strict = false;             // every notice refuses the evaluation
    // Called once the notices are known, before the evaluation (and before strict refuses).
    std::function<void(const Evaluation&)> prepared;
};

struct Evaluation {
    TrfFile file;
    AssembledTournament assembled;  // with the values from the lists
    RuleSetId rules = RuleSetId::Wo2026;
    std::optional<RuleSetId> rulesByDate;  // the last day's set; none without a last day
    bool rulesNamed = false;               // not chosen by the last day
    bool lift = false;
    ListFill fromLists;
    // The files', the lists' and what the rules need and the files lack, in that order.
    std::vector<std::string> notices;
    TournamentResult result;
};

// The tournament file's bytes read by the reader of its format, known by the content: the
// federation's XML report (DsbReport.h) or TRF.
// Throws base::InputError as the reader words it.
TrfFile ReadTournamentFile(std::string_view bytes, std::string_view fileName);

// The named set, else RuleSetForDate of the last day. Throws Error when the file names no last
// day.
RuleSetId ChooseRules(std::optional<RuleSetId> named, const Tournament& tournament,
                      std::string_view fileName);

// The notices of an assembled tournament under the rules: the files', the lists' (given), then
// MissingValues.
std::vector<std::string> Notices(const AssembledTournament& assembled, RuleSetId rules,
                                 const std::vector<std::string>& fromLists);

// The evaluation of an assembled tournament, with the options' lift and year.
TournamentResult EvaluateAssembled(const AssembledTournament& assembled, RuleSetId rules,
                                   const EvaluationOptions& options);

// Reads, assembles and evaluates. playersPath may be empty (none). Throws the readers' errors,
// ChooseRules' and the lists'; under strict an Error after prepared when there are notices.
Evaluation EvaluateFiles(const std::string& tournamentPath, const std::string& playersPath,
                         const EvaluationOptions& options);

// The same from files read already; players may be null.
Evaluation EvaluateInputs(TrfFile file, const PlayersFile* players,
                          const EvaluationOptions& options);

// The report of the evaluation; it refers to the evaluation, which must outlive it.
Report ReportOf(const Evaluation& evaluation);

}  // namespace pavona::tournament
