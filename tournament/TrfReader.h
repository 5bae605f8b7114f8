#pragma once
// FIDE's tournament report file (TRF16, and TRF26 with its national rating records): the
// tournament's dates and every player line with its rounds, as the file has them. The
// federation's XML report (DsbReport.h) is read into the same structure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Tournament.h"

namespace pavona::tournament {

struct TrfRound {
    int number = 0;     // 1, 2, ...
    int column = 0;     // where the round's entry starts in the line
    int opponent = 0;   // start number; 0: none (bye, not paired)
    char colour = ' ';  // 'w', 'b', '-' or ' '
    char result = ' ';  // the format's result code
    // The game's own date (the federation's report has one per game); none: the round's of 132.
    std::optional<Date> date;
};

// Whether a round's result counts for the rating: a played game with a result of "1", "=" or
// "0". Forfeits ("+" "-"), games of less than one move ("W" "D" "L"), byes ("H" "F" "U" "Z")
// and unpaired rounds do not.
bool IsRatedResult(char result);
// The player's points of a rated result: 1, 0.5 or 0.
double RatedPoints(char result);

// A player line's optional fields that could not be read are left empty and noted in the file's
// notices; the evaluation does without them.
struct TrfPlayer {
    int line = 0;
    int startNumber = 0;
    std::string sex;    // "m", "w" or "f" as the file has it; empty when none or unreadable
    std::string title;  // GM, IM, WGM, FM, WIM, CM, WFM, WCM; empty when none or unreadable
    std::string name;
    std::optional<int> fideRating;  // none: blank or 0
    std::string federation;
    std::string fideId;     // digits; empty when none or unreadable
    std::string birthDate;  // empty when none or unreadable
    std::optional<int> birthYear;
    std::string points;
    std::optional<int> rank;  // columns 86-89; none when blank or unreadable
    std::vector<TrfRound> rounds;
    // What the federation's report gives beside TRF's fields, kept for writing it again; empty
    // where the file has none (a TRF file never has them).
    std::string surname;
    std::string forename;
    std::string dsbId;  // the person's ID, "NU4005017"
    std::string vkz;    // club code
    std::optional<int> clubNumber;
    std::string club;
    bool computer = false;  // "###COMPUTER###": his games are not rated
};

// TRF26's national rating record of a player ("GER" followed by the player-line layout):
// start number in columns 5-8, rating in 49-52, national ID in 58-68.
struct TrfNationalRating {
    int line = 0;
    std::string federation;
    int startNumber = 0;
    std::optional<int> rating;
    std::string nationalId;
};

// What only the federation's report has: its header and the tournament's fields TRF lacks.
struct ReportFields {
    std::string tournamentUuid;
    std::string url;
    std::string notes;
    std::string ageClass;
    std::string creationDate;
    std::string sender;
    std::string system;
    std::string fileUuid;
};

struct TrfFile {
    std::string fileName;
    std::string name;              // record 012
    std::string place;             // 022
    std::optional<Date> startDay;  // 042
    std::optional<Date> endDay;    // 052
    std::string type;              // 092, or the report's tournamentType ("SW")
    std::string arbiter;           // 102
    std::string timeControl;       // 122
    // The report's number of rounds; 0 in TRF, where 132 and the longest line tell it.
    int rounds = 0;
    std::vector<Date> roundDates;    // 132, in the order of the rounds
    std::vector<TrfPlayer> players;  // in the order of the file
    std::vector<TrfNationalRating> nationalRatings;
    // Optional fields that could not be read, each with its place ("t.trf: Zeile 5, Spalte 70:
    // ungültiges Geburtsdatum …; gilt als fehlend").
    std::vector<std::string> notices;
    // Set when the file is the federation's report.
    std::optional<ReportFields> report;

    // The latest round date of 132, or of a game's own date.
    std::optional<Date> LastRound() const;
    // The tournament's last day: the latest round date of 132, else record 052. The date of the
    // last round decides, as the regulations order evaluations by it.
    std::optional<Date> LastDay() const;
};

// Reads the decoded-or-not bytes of a TRF file. Throws base::InputError naming the file, the line
// and the column of the first flaw in what the evaluation needs: start numbers, ratings, opponents,
// results, a start number given twice, an opponent who is not in the file or whose line tells
// another game. An unreadable sex, title, FIDE ID or birth date only goes into notices.
TrfFile ReadTrf(std::string_view bytes, std::string_view fileName);

// Parses a date as TRF files write it: YYYY/MM/DD, YY/MM/DD, YYYY-MM-DD, DD.MM.YYYY or
// DD/MM/YYYY. Nothing for any other text.
std::optional<Date> ParseDate(std::string_view text);

// "21.06.2026".
std::string GermanDate(const Date& d);
// "2026-06-21".
std::string IsoDate(const Date& d);

}  // namespace pavona::tournament
