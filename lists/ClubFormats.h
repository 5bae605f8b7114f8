#pragma once
// A club's rating list written out: as text (the default), CSV, JSON, a self-contained web page
// and PDF. Text, page and PDF show the same lines and cells, so that one can be checked against
// another.

#include <optional>
#include <string>
#include <string_view>

#include "lists/Club.h"

namespace pavona::lists {

enum class ClubFormat { Text, Csv, Json, Html, Pdf };

// The format named on the command line ("text", "csv", "json", "html", "pdf").
std::optional<ClubFormat> ClubFormatNamed(std::string_view name);

std::string FormatClubText(const ClubList& list);
// ";"-separated, UTF-8 with BOM, CRLF, as pavona-auswertung writes its CSV.
std::string FormatClubCsv(const ClubList& list);
std::string FormatClubJson(const ClubList& list);
// One HTML file with its styles and an SVG chart inside, no scripts, nothing from outside.
std::string FormatClubHtml(const ClubList& list);
// A4 pages of the text's table (lists/Pdf.h).
std::string FormatClubPdf(const ClubList& list);

std::string FormatClubList(const ClubList& list, ClubFormat format);

// The line naming the data's source and date, and the note that publishing them needs the
// federation's consent: in every format.
std::string SourceLine(const ClubList& list);
std::string ConsentNote();

}  // namespace pavona::lists
