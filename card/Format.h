#pragma once
// A card written out: a table for the terminal, CSV for spreadsheets, JSON with every value.
// The command line and the window's export write the same bytes.

#include <string>

#include "card/Chain.h"
#include "card/WhatIf.h"

namespace pavona::card {

enum class Format { Text, Csv, Json };

struct CardReport {
    const Card& card;
    const ChainResult& chain;
    const TargetAnswer* target = nullptr;
    const LateEffect* late = nullptr;
};

// "1850-45", "1850", "–" for none.
std::string RatingIndex(std::optional<int> rating, std::optional<int> index);
// "21.06.2026".
std::string GermanDay(const Date& d);
// The row's remark: "bereits gewertet", "Erstbewertung", "3 Restpartien", "gleicher Tag", …
std::string Remark(const Row& row);
// An official value beside the chain's value on its day: "Kette 1862" where they differ; ""
// where they agree or the chain has no value then.
std::string OfficialDifference(const Card& card, const ChainResult& chain, const OfficialValue& v);
// The table's column titles and one row's cells, as the text and CSV write them.
const std::vector<std::string>& RowHeader();
std::vector<std::string> RowCells(const Row& row);
// The late tournament's rows, one German line each.
std::string LateText(const Card& card, const LateEffect& late);
// The answer to a target in one German sentence each: to reach, to hold.
std::string TargetText(const TargetAnswer& a);

std::string FormatText(const CardReport& report);
// ";"-separated, decimal comma, UTF-8 with BOM, CRLF.
std::string FormatCsv(const CardReport& report);
std::string FormatJson(const CardReport& report);
std::string FormatCard(Format format, const CardReport& report);

}  // namespace pavona::card
