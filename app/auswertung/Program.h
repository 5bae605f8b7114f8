#pragma once
// pavona-auswertung: a whole tournament from a TRF file, evaluated by a rule set.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/RuleSet.h"
#include "tournament/Report.h"

namespace pavona::auswertung {

struct Options {
    std::string trfPath;
    std::string playersPath;         // empty: none
    std::optional<RuleSetId> rules;  // none: "auto", by the last day
    bool lift = false;
    bool strict = false;           // --streng: every notice refuses the evaluation
    bool withLists = true;         // --ohne-liste: no values from the rating lists
    std::string databasePath;      // --db; empty: the default database, where there is one
    std::optional<Date> listDate;  // --liste-vom: the lists' snapshot; none: the one that counts
    tournament::ReportFormat format = tournament::ReportFormat::Text;
    // --format dsb-xml: the federation's tournament report instead of the evaluation.
    bool dsbReport = false;
    std::string sender;          // --absender
    std::string tournamentUuid;  // --turnier-uuid
    std::string outputPath;      // empty: standard output
    bool help = false;
    bool version = false;
};

// Throws base::UsageError for anything it does not understand.
Options ParseArguments(std::span<const std::string_view> arguments);

std::string HelpText();
std::string VersionText();

// Evaluates (tournament::EvaluateFiles) and writes as the options say; notices and progress to err.
// Throws the program's errors; under --streng an Error after the notices, before anything is
// written.
void Run(const Options& options, std::ostream& out, std::ostream& err);

// The program: every error caught here, its message on err, exit status 2.
int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace pavona::auswertung
