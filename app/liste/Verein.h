#pragma once
// pavona-liste verein: a club's members from the rating lists, as text, CSV, JSON, a web page
// or PDF, on standard output or into a file.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "lists/ClubFormats.h"
#include "lists/Database.h"

namespace pavona::liste {

struct ClubOptions {
    lists::ClubFormat format = lists::ClubFormat::Text;
    std::string output;    // -o: empty for standard output
    std::string listDate;  // --liste-vom as "2026-09-15"; empty: the latest snapshot
    bool passive = false;
};

// Writes the club's list: to options.output through the one atomic replace, else to out (a PDF
// never to a terminal).
void RunClub(lists::Database& db, const std::vector<std::string>& clubs, const ClubOptions& options,
             std::ostream& out, bool outIsTerminal);

}  // namespace pavona::liste
