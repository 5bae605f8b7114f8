#pragma once
// The one report of an evaluation, for both programs: a table for the terminal, CSV for
// spreadsheets, JSON with every intermediate value.

#include <string>

#include "engine/Tournament.h"
#include "tournament/Assemble.h"

namespace pavona::tournament {

enum class ReportFormat { Text, Csv, Json };

struct Report {
    const AssembledTournament& assembled;
    const TournamentResult& result;
    bool lift = false;
    bool rulesNamed = false;  // by --rules, not by the last day
    std::string list = {};    // the rating list values came from: "DWZ-Liste vom … (…)"
};

// The tournament's data, then a German table, columns aligned by the width the terminal gives
// each character. A value that was in neither file is marked "*", explained below the table.
std::string FormatText(const Report& report);
// ";"-separated, decimal comma, UTF-8 with BOM (so that spreadsheet programs take it as UTF-8),
// CRLF line ends: the tournament's data as name;value lines, an empty line, the table with its
// header line; each value's source in columns of their own.
std::string FormatCsv(const Report& report);
// One object: the tournament, the rule set, and per player the input with its sources and every
// value of the evaluation. Numbers in full precision; what a set does not define is null.
std::string FormatJson(const Report& report);

std::string FormatReport(ReportFormat format, const Report& report);

}  // namespace pavona::tournament
