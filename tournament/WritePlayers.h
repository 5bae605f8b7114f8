#pragma once
// The players file written back: what a tournament holds beyond its TRF file, in the layout
// ReadPlayersCsv reads, so that the command line and a window agree on it.

#include <string>

#include "tournament/Assemble.h"

namespace pavona::tournament {

// A header line "Name;FIDE-ID;DWZ;Index;Geburtsjahr;K;Restpartien" and one line per player,
// empty where a value is missing or only the rules' stand-in (an index only with a DWZ).
// UTF-8 with BOM, CRLF, so that spreadsheet programs open it as the program reads it.
std::string FormatPlayersCsv(const AssembledTournament& a);

}  // namespace pavona::tournament
