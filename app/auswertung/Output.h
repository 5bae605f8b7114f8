#pragma once
// The evaluation written out: a table for the terminal, CSV for spreadsheets, JSON with every
// intermediate value.

#include <string>

#include "engine/Tournament.h"

namespace pavona::auswertung {

enum class Format { Text, Csv, Json };

struct Report {
    const Tournament& tournament;
    const TournamentResult& result;
    bool lift = false;
};

// German table, columns aligned by the width the terminal gives each character.
std::string FormatText(const Report& report);
// ";"-separated, decimal comma, a header line, UTF-8 with BOM (so that spreadsheet programs
// take it as UTF-8), CRLF line ends.
std::string FormatCsv(const Report& report);
// One object: the tournament, the rule set, and per player the input and every value of the
// evaluation. Numbers in full precision; what a set does not define is null.
std::string FormatJson(const Report& report);

std::string FormatReport(Format format, const Report& report);

}  // namespace pavona::auswertung
