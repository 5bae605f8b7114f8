#pragma once
// The tournament's UUID in the federation's report stays the same for the life of a tournament,
// so that a corrected report is recognised and never evaluated twice. Pavona remembers each one
// in a small file of its data directory with the tournament's file, start date, place and name.

#include <filesystem>
#include <string>
#include <string_view>

#include "tournament/TrfReader.h"

namespace pavona::tournament {

enum class UuidOrigin { Given, Report, Remembered, New };

struct UuidChoice {
    std::string uuid;
    UuidOrigin origin = UuidOrigin::New;
    std::string rememberedOn;  // Remembered: the day it was first written, "2026-06-29"
    std::string how;           // Remembered: "gleiche Datei" or "gleicher Beginn und Ort"
};

// $XDG_DATA_HOME/pavona/turnier-uuids.tsv, else ~/.local/share/pavona/turnier-uuids.tsv.
std::filesystem::path DefaultUuidStore();

// The UUID for the next report: the one given (--turnier-uuid; Error unless it has a UUID's
// form), else the report's own when the file is one, else the one remembered for the same file
// with the same start date or name, or for the same start date and place, else a new one.
UuidChoice ChooseTournamentUuid(const std::filesystem::path& store, const TrfFile& file,
                                std::string_view given = {});

// Remembers the UUID for the file (replacing what was remembered for that UUID). Throws
// base::FileError when the store cannot be written.
void RememberTournamentUuid(const std::filesystem::path& store, const TrfFile& file,
                            const std::string& uuid);

// Where the UUID comes from: "wie in der Meldung vom 29.06.2026 (gleiche Datei)".
std::string UuidReason(const UuidChoice& choice);
// "Turnier-UUID … " and the reason, for the user.
std::string UuidMessage(const UuidChoice& choice);

}  // namespace pavona::tournament
