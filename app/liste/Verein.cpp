/*
 * Loads a club's members from the rating database, formats the whole list in memory and then
 * delivers the bytes, so a failure while loading or formatting leaves an existing output file as
 * it was.
 */
#include "app/liste/Verein.h"

#include <ostream>

#include "base/Errors.h"
#include "base/Files.h"
#include "lists/Club.h"

namespace pavona::liste {

void RunClub(lists::Database& db, const std::vector<std::string>& clubs, const ClubOptions& options,
             std::ostream& out, bool outIsTerminal) {
    lists::ClubRequest request;
    request.clubs = clubs;
    request.listDate = options.listDate;
    request.passive = options.passive;
    const lists::ClubList list = lists::LoadClubList(db, request);
    const std::string bytes = lists::FormatClubList(list, options.format);
    if (!options.output.empty() && options.output != "-") {
        // The database goes along as a kept file: an -o that names it is refused before anything
        // is written.
        base::ReplaceFile(options.output, bytes, {{db.path().string(), "die Datenbank"}});
        return;
    }
    if (options.format == lists::ClubFormat::Pdf && outIsTerminal) {
        throw Error(
            "Ein PDF gehört nicht aufs Terminal: bitte mit -o DATEI in eine Datei schreiben");
    }
    out << bytes;
}

}  // namespace pavona::liste
