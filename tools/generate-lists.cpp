// generate-lists: rating lists of the published files' shape and size from invented names, for
// the tests (small) and the benchmarks (full size). Nothing in them is a real person's data:
// surnames are built from syllables (a few common German ones beside them, so that searches
// like "mül h" have something to find), given names drawn from a short list, IDs counted.
//
//   generate-lists DIR [--dwz N] [--fide N] [--stand TT.MM.JJJJ] [--seed S]
//
// writes into DIR the DWZ list of N players (one row per membership, some in two clubs) as it is
// downloaded today: LV-0-csv.zip (spieler.csv of 20 columns, vereine.csv, verbaende.csv and a
// README.txt dated --stand), LV-0-csv-17.zip (the 17 columns until September 2026), LV-0-dos.zip
// (SPIELER.TXT and friends, code page 850), each also unpacked in a folder of its name; the older
// layouts in both header versions with their clubs file (Windows-1252, CRLF) and as ZIPs
// (dwz-v1.zip, dwz-v2.zip); FIDE's combined text list and XML list and their ZIPs
// (players_list_foa.zip, players_list_xml.zip).

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every syllable starts with a lower-case ASCII letter. Surname() relies on that when it
// capitalises the first character, so a new entry must not begin with an umlaut or a capital.
constexpr std::array<std::string_view, 24> kSyllables = {
    "ber", "hol", "wen", "dor", "kal", "mar", "sten", "rin", "fel", "gard", "lin", "bach",
    "mo",  "ra",  "tu",  "ke",  "sa",  "li",  "gor",  "vik", "hau", "bro",  "zel", "nau"};
constexpr std::array<std::string_view, 6> kEndings = {"er", "mann", "ing", "ow", "ski", "s"};
// Common German surnames (in Latin-1 where they carry umlauts) beside the invented ones.
constexpr std::array<std::string_view, 8> kCommon = {
    "M\xFCller", "Mueller", "Schmidt", "Kr\xFCger", "J\xE4ger", "Wei\xDF", "\xD6zdemir", "Vogel"};
// Bytes above 0x7F are Latin-1 here. Each such letter also needs a case in Cp850(), or the DOS
// files show "?" in its place.
constexpr std::array<std::string_view, 32> kGiven = {
    "Hans",  "Heinz",     "Anna",     "Lena",     "Jonas",    "Paul",    "Greta",  "Emil",
    "Selin", "Tobias",    "Mia",      "Leon",     "Sven",     "Ida",     "Piotr",  "Clara",
    "Anton", "J\xFCrgen", "Matthias", "S\xF6ren", "Bj\xF6rn", "Ren\xE9", "Zo\xE9", "Lukas",
    "Nina",  "Karl",      "Marie",    "Felix",    "Hanna",    "Oskar",   "Jana",   "Hubert"};
constexpr std::array<std::string_view, 12> kFederations = {
    "GER", "FRA", "ESP", "IND", "RUS", "USA", "ITA", "POL", "NED", "TUR", "BRA", "KEN"};

// One generator feeds every draw, so the output depends on the seed and on the order of the calls.
// Adding or removing a single draw changes everything generated after it.
std::mt19937_64 random_;

// Both ends are included, so an index into a table runs from 0 to size - 1. The distribution
// requires low <= high, which rules out drawing from an empty table.
int Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}
bool Chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

// Three in a hundred names come from the common list. The others join one to three syllables and
// an ending: "mo", "ra" and "er" give "Moraer".
std::string Surname() {
    if (Chance(0.03)) {
        return std::string(kCommon[static_cast<std::size_t>(Uniform(0, kCommon.size() - 1))]);
    }
    std::string name;
    const int parts = Uniform(1, 3);
    for (int i = 0; i < parts; ++i) {
        name += kSyllables[static_cast<std::size_t>(Uniform(0, kSyllables.size() - 1))];
    }
    name += kEndings[static_cast<std::size_t>(Uniform(0, kEndings.size() - 1))];
    // Shifts the letter from the lower-case to the upper-case ASCII range: 'm' is 109, and 109 -
    // 97 + 65 is 77, 'M'.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}
std::string Given() {
    return std::string(kGiven[static_cast<std::size_t>(Uniform(0, kGiven.size() - 1))]);
}

// Latin-1 to UTF-8, for the XML list.
std::string Utf8(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        // ASCII bytes are the same in UTF-8. A higher Latin-1 byte is its own code point and takes
        // two bytes, the top two bits going into the first and the low six into the second: 0xE9
        // becomes 0xC3 0xA9.
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// The result has exactly the given width: short text is filled with spaces and longer text is cut,
// so the columns after it stay in place.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Reads the files back from disk, so a caller must have closed its output streams first. Otherwise
// rows still in a stream's buffer would be missing from the archive.
void Zip(const std::filesystem::path& zip, const std::vector<std::filesystem::path>& files) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // An archive that can't be opened ends the whole program with status 2, with the files written
    // so far left in place.
    if (archive_write_open_filename(a, zip.c_str()) != ARCHIVE_OK) {
        std::cerr << "generate-lists: " << zip << ": " << archive_error_string(a) << "\n";
        std::exit(2);
    }
    std::vector<char> buffer(1 << 20);
    for (const auto& file : files) {
        archive_entry* entry = archive_entry_new();
        // Only the file name is stored, without its folder, so all entries lie at the top of the
        // archive.
        archive_entry_set_pathname(entry, file.filename().c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size goes into the header before any data is written, which is why the file must
        // already be complete on disk.
        archive_entry_set_size(entry, static_cast<la_int64_t>(std::filesystem::file_size(file)));
        // A fixed time keeps the entries' dates the same from run to run.
        archive_entry_set_mtime(entry, 1780272000, 0);  // 1 June 2026
        archive_write_header(a, entry);
        std::ifstream in(file, std::ios::binary);
        // The last, short block makes read() fail although bytes have arrived, so gcount() decides
        // whether there is something left to write. A file of 2.5 MiB takes two full reads, then a
        // failed one with half a MiB, then one with 0 bytes that ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            archive_write_data(a, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the archive's directory at its end, so it has to come after the last entry
    // and before the handle is freed.
    archive_write_close(a);
    archive_write_free(a);
}

// Serves for clubs and for the associations above them. The region is also the first character of
// the code.
struct Club {
    std::string code;
    std::string parent;  // the association above it: "C0500"
    char region = 'C';
    std::string name;
};

struct Membership {
    // Points into the vector of clubs held by WriteDwz() and doesn't own it. That vector must
    // outlive the people and must not grow once they are made.
    const Club* club = nullptr;
    std::string number;  // as written, with leading zeros for some
    bool active = true;
};

// One person with the values all DWZ layouts share. The IDs aren't stored: each writer derives
// them from the person's position in the vector, so reordering the people would give them other
// IDs.
struct Person {
    std::string surname;
    std::string given;
    std::string title;  // "Dr." for a few
    bool woman = false;
    int year = 0;
    // The rating, index and week are filled in even when this is false. The writers have to test
    // it before they print them.
    bool rated = false;
    int dwz = 0;
    int index = 0;
    int week = 0;  // JJJJWW of the last evaluation
    // Guards the Elo figures and the FIDE ID in the same way; elo holds a number even for people
    // without a FIDE entry.
    bool fide = false;
    int elo = 0;
    // 0 means no rapid rating, and likewise for blitz. Only the layout of 20 columns writes these
    // two.
    int rapid = 0;
    int blitz = 0;
    std::string fideTitle;
    std::string womenTitle;
    char eligibility = 'D';
    std::vector<Membership> memberships;
};

// Latin-1 to code page 850 for the letters the names hold.
std::string Cp850(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) {
        switch (static_cast<unsigned char>(c)) {
            case 0xE4:
                out += '\x84';
                break;  // ä
            case 0xF6:
                out += '\x94';
                break;  // ö
            case 0xFC:
                out += '\x81';
                break;  // ü
            case 0xC4:
                out += '\x8E';
                break;  // Ä
            case 0xD6:
                out += '\x99';
                break;  // Ö
            case 0xDC:
                out += '\x9A';
                break;  // Ü
            case 0xDF:
                out += '\xE1';
                break;  // ß
            case 0xE9:
                out += '\x82';
                break;  // é
            default:
                // ASCII passes unchanged and any other letter without a case above becomes "?".
                // Each byte yields exactly one byte, so the length stays the same.
                out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        }
    }
    return out;
}

// A CSV field, quoted where it holds a comma or a quote.
std::string Csv(const std::string& text) {
    // Names joined as "Vogel,Anna" are therefore quoted every time, while a plain surname stays
    // bare.
    if (text.find_first_of(",\"") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside the text is doubled, so that a reader doesn't take it for the end of the
        // field.
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Zero and negative values become an empty field, not "0".
std::string Num(int value) {
    return value > 0 ? std::to_string(value) : std::string();
}

// The federation's structure: per region (one letter) a Landesverband "C0000", districts
// "C0100" … and clubs "C0101" … under them, each code five characters.
std::vector<Club> MakeClubs(int count, std::vector<Club>& associations) {
    std::vector<Club> clubs;
    constexpr std::string_view kRegions = "123456789ABCDEFGHLMN";
    // The division drops the remainder, so there may be somewhat fewer clubs than asked for: 2510
    // over 20 regions gives 125 each, 2500 in all. With a count below 20 each region may have one
    // club until the count is reached.
    const int perRegion = std::max(1, count / static_cast<int>(kRegions.size()));
    for (const char region : kRegions) {
        // The top association of a region has "00000" as its parent, a code that no entry in the
        // list carries.
        associations.push_back({std::string(1, region) + "0000", "00000", region,
                                "Landesverband " + Surname() + "land"});
        // About one district for 40 clubs: 125 clubs give 125 / 40 + 1 = 4. The limit of 99 keeps
        // the district number to two digits.
        const int districts = std::clamp(perRegion / 40 + 1, 1, 99);
        for (int d = 1; d <= districts; ++d) {
            char code[16];
            std::snprintf(code, sizeof code, "%c%02d00", region, d);
            associations.push_back(
                {code, std::string(1, region) + "0000", region, "Bezirk " + Surname() + "tal"});
        }
        for (int i = 0; i < perRegion && static_cast<int>(clubs.size()) < count; ++i) {
            // Clubs are dealt to the districts in turn. With 4 districts, i = 5 gives district 2
            // and number 2, in region C the code "C0202". Numbers start at 1 because 00 marks the
            // district itself.
            const int district = i % districts + 1;
            const int number = i / districts + 1;
            // A third digit would break the code's five characters, so the region ends here with
            // the clubs it has.
            if (number > 99) {
                break;
            }
            char code[24];
            char parent[16];
            std::snprintf(code, sizeof code, "%c%02d%02d", region, district, number);
            std::snprintf(parent, sizeof parent, "%c%02d00", region, district);
            std::string name = (Chance(0.5) ? "SK " : "SV ") + Surname() + "stadt " +
                               std::to_string(Uniform(1900, 2010));
            // The comma in this suffix gives the clubs files some names that must be quoted.
            if (Chance(0.1)) {
                name += ", Abt. Schach";
            }
            clubs.push_back({code, parent, region, name});
        }
    }
    return clubs;
}

// Needs at least one club, since each membership draws an index into the list.
std::vector<Person> MakePeople(int count, const std::vector<Club>& clubs) {
    std::vector<Person> people;
    people.reserve(static_cast<std::size_t>(count));
    std::normal_distribution<double> strength(1550, 330);
    for (int i = 0; i < count; ++i) {
        Person p;
        p.woman = Chance(0.1);
        p.surname = Surname();
        p.given = Given();
        if (Chance(0.01)) {
            p.title = "Dr.";
        }
        p.year = Uniform(1935, 2018);
        p.rated = Chance(0.88);
        p.dwz = std::clamp(static_cast<int>(strength(random_)), 600, 2700);
        p.index = Uniform(1, 180);
        const int year = Uniform(2005, 2026);
        // The latest year stops at week 30, so no evaluation lies after 202630; the earliest
        // possible is 200501. This year is that of the evaluation, not of birth.
        p.week = year * 100 + Uniform(1, year == 2026 ? 30 : 52);
        // The chance is drawn only when the first two conditions hold, so the number of draws
        // differs from person to person.
        p.fide = p.rated && p.dwz > 1500 && Chance(0.4);
        p.elo = p.dwz + Uniform(-60, 60);
        p.rapid = Chance(0.5) ? p.elo + Uniform(-80, 40) : 0;
        p.blitz = Chance(0.4) ? p.elo + Uniform(-100, 40) : 0;
        // Ratings from 2351 to 2500 give "IM" and higher ones "GM", for people with a FIDE entry
        // only.
        p.fideTitle = p.fide && p.dwz > 2350 ? (p.dwz > 2500 ? "GM" : "IM") : "";
        p.womenTitle = p.fide && p.woman && p.dwz > 2100 ? "WFM" : "";
        // Picks one of the six characters, the hyphen included, with equal probability.
        p.eligibility = "DGEA-J"[Uniform(0, 5)];
        const int memberships = Chance(0.03) ? 2 : 1;
        for (int m = 0; m < memberships; ++m) {
            char member[16];
            // One number in five is padded to four digits, so 7 appears as "0007" or as "7".
            // Because of the leading zeros it is kept as text.
            std::snprintf(member, sizeof member, Chance(0.2) ? "%04d" : "%d", Uniform(1, 1999));
            // A second membership is mostly a passive one.
            const bool active = m == 0 ? !Chance(0.2) : Chance(0.2);
            // Each club is drawn independently, so a second membership may fall on the same club
            // as the first.
            p.memberships.push_back(
                {&clubs[static_cast<std::size_t>(Uniform(0, static_cast<int>(clubs.size()) - 1))],
                 member, active});
        }
        people.push_back(std::move(p));
    }
    return people;
}

// The date is inserted as given. The number of players counts people, not rows, so it can be lower
// than the number of lines in the players file. The fixed wording keeps to ASCII, which reads the
// same in every encoding used here.
std::string ReadMe(const std::string& date, int players, int clubs) {
    return "Wertungsliste des Deutschen Schachbundes (erfundene Testdaten)\r\n"
           "DWZ-Datenbank vom " +
           date + " - " + std::to_string(players) + " Spieler in " + std::to_string(clubs) +
           " Vereinen\r\n"
           "Eine Veroeffentlichung der Daten bedarf der Zustimmung des Verbands.\r\n";
}

// The older layouts (versions 1 and 2) with their clubs file, plain and zipped.
void WriteOldDwz(const std::filesystem::path& dir, const std::vector<Person>& people,
                 const std::vector<Club>& clubs) {
    // Binary mode writes the "\r\n" as it stands; text mode on Windows would turn it into
    // "\r\r\n".
    std::ofstream clubsFile(dir / "vereine.csv", std::ios::binary);
    clubsFile << "ZPS,LV,Verband,Vereinname\r\n";
    for (const Club& club : clubs) {
        // This older file names the parent by its first three characters, "C05" for "C0500", where
        // today's file has all five.
        clubsFile << club.code << ',' << club.region << ',' << club.parent.substr(0, 3) << ','
                  << Csv(club.name) << "\r\n";
    }
    std::ofstream v1(dir / "spieler-v1.csv", std::ios::binary);
    std::ofstream v2(dir / "spieler-v2.csv", std::ios::binary);
    v1 << "ZPS,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
          "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
    // The same columns as version 1 with an ID in front and another heading for the club code.
    // That is why both rows can share the text in rest.
    v2 << "ID,VKZ,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
          "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
    for (std::size_t i = 0; i < people.size(); ++i) {
        const Person& p = people[i];
        std::string name = p.surname + "," + p.given + (p.title.empty() ? "" : "," + p.title);
        // The same formula as in the other DWZ writers, so a person has one FIDE ID in all of
        // them.
        const std::string fideId = p.fide ? std::to_string(4600000 + i) : "";
        for (const Membership& m : p.memberships) {
            // The name always holds a comma and is quoted without a check. An unrated person
            // leaves week, rating and index empty, and one without a FIDE entry leaves Elo, ID and
            // country empty.
            const std::string rest =
                m.number + "," + (m.active ? "A" : "P") + ",\"" + name + "\"," +
                (p.woman ? "W" : "M") + "," + p.eligibility + "," + std::to_string(p.year) + "," +
                (p.rated ? std::to_string(p.week) : "") + "," +
                (p.rated ? std::to_string(p.dwz) : "") + "," +
                (p.rated ? std::to_string(p.index) : "") + "," + (p.fide ? Num(p.elo) : "") + "," +
                p.fideTitle + "," + fideId + "," + (p.fide ? "GER" : "") + "\r\n";
            v1 << m.club->code << "," << rest;
            // The ID depends on the person only, so both rows of someone with two memberships
            // carry the same one.
            v2 << (10000000 + i) << "," << m.club->code << "," << rest;
        }
    }
    v1.close();
    v2.close();
    clubsFile.close();
    Zip(dir / "dwz-v1.zip", {dir / "spieler-v1.csv", dir / "vereine.csv"});
    Zip(dir / "dwz-v2.zip", {dir / "spieler-v2.csv", dir / "vereine.csv"});
}

// Today's CSV download: spieler.csv (17 or 20 columns), vereine.csv, verbaende.csv, README.txt.
void WriteCsvDwz(const std::filesystem::path& dir, const std::string& zipName, bool twenty,
                 const std::string& date, const std::vector<Person>& people,
                 const std::vector<Club>& clubs, const std::vector<Club>& associations) {
    // The folder is the ZIP's name without its last four characters, so the name must end in
    // ".zip": "LV-0-csv-17.zip" is unpacked in "LV-0-csv-17".
    const std::filesystem::path sub = dir / zipName.substr(0, zipName.size() - 4);
    std::filesystem::create_directories(sub);
    std::ofstream players(sub / "spieler.csv", std::ios::binary);
    players << "ID,ZPS,Mitgliedsnummer,Status,\"Name,Vorname\",Geschlecht,Spielberechtigung,"
               "Geburtsjahr,\"Letzte Auswertung\",DWZ,Index,FIDE-Elozahl,FIDE-Titel,FIDE-ID,"
               "FIDE-Land,Vorname,Nachname"
            << (twenty ? ",FIDE-Frauentitel,FIDE-Elozahl-Schnellschach,FIDE-Elozahl-Blitz" : "")
            << "\r\n";
    std::size_t rows = 0;
    for (std::size_t i = 0; i < people.size(); ++i) {
        const Person& p = people[i];
        // A title follows as a third part, as in "Vogel,Anna,Dr.", while the separate name columns
        // at the end of the row leave it out.
        const std::string name = p.surname + "," + p.given + (p.title.empty() ? "" : "," + p.title);
        for (const Membership& m : p.memberships) {
            ++rows;
            // Here a person without a FIDE entry has "0" as Elo and ID, where the older layouts
            // leave both empty. The missing country stays empty in both.
            players << "NU" << (1000000 + i) << ',' << m.club->code << ',' << m.number << ','
                    << (m.active ? 'A' : 'P') << ',' << Csv(name) << ',' << (p.woman ? 'W' : 'M')
                    << ',' << p.eligibility << ',' << p.year << ','
                    << (p.rated ? std::to_string(p.week) : "") << ','
                    << (p.rated ? std::to_string(p.dwz) : "") << ','
                    << (p.rated ? std::to_string(p.index) : "") << ','
                    << (p.fide ? std::to_string(p.elo) : "0") << ',' << p.fideTitle << ','
                    << (p.fide ? std::to_string(4600000 + i) : "0") << ',' << (p.fide ? "GER" : "")
                    << ',' << Csv(p.given) << ',' << Csv(p.surname);
            // The three extra fields must follow the order of the three extra headings above.
            if (twenty) {
                players << ',' << p.womenTitle << ',' << (p.fide ? p.rapid : 0) << ','
                        << (p.fide ? p.blitz : 0);
            }
            players << "\r\n";
        }
    }
    std::ofstream clubsFile(sub / "vereine.csv", std::ios::binary);
    clubsFile << "ZPS-Nummer,Landesverband,UebergeordneterVerband,Vereinsname\r\n";
    for (const Club& club : clubs) {
        clubsFile << club.code << ',' << club.region << ',' << club.parent << ',' << Csv(club.name)
                  << "\r\n";
    }
    std::ofstream associationsFile(sub / "verbaende.csv", std::ios::binary);
    associationsFile << "Verbandnummer,Landesverband,UebergeordneterVerband,Verbandname\r\n";
    for (const Club& a : associations) {
        associationsFile << a.code << ',' << a.region << ',' << a.parent << ',' << Csv(a.name)
                         << "\r\n";
    }
    // The unnamed stream is closed at the end of this statement, so the README is complete before
    // it is packed.
    std::ofstream(sub / "README.txt", std::ios::binary)
        << ReadMe(date, static_cast<int>(people.size()), static_cast<int>(clubs.size()));
    players.close();
    clubsFile.close();
    associationsFile.close();
    (void)rows;
    Zip(dir / zipName,
        {sub / "spieler.csv", sub / "vereine.csv", sub / "verbaende.csv", sub / "README.txt"});
}

// Today's DOS download: the same data without headers, "|" between the fields, code page 850.
void WriteDosDwz(const std::filesystem::path& dir, const std::string& date,
                 const std::vector<Person>& people, const std::vector<Club>& clubs,
                 const std::vector<Club>& associations) {
    const std::filesystem::path sub = dir / "LV-0-dos";
    std::filesystem::create_directories(sub);
    std::ofstream players(sub / "SPIELER.TXT", std::ios::binary);
    for (std::size_t i = 0; i < people.size(); ++i) {
        const Person& p = people[i];
        // The conversion depends on the person only and is done once, outside the loop over
        // memberships. No generated name holds a "|", so the fields need no quoting.
        const std::string name =
            Cp850(p.surname + "," + p.given + (p.title.empty() ? "" : "," + p.title));
        for (const Membership& m : p.memberships) {
            // Rating and index share one field, "1600-42", or "0-0" for the unrated. With that and
            // without the separate given name and surname, a row has 14 fields against the 17 of
            // the CSV.
            players << "NU" << (1000000 + i) << '|' << m.club->code << '|' << m.number << '|'
                    << (m.active ? 'A' : 'P') << '|' << name << '|' << (p.woman ? 'W' : 'M') << '|'
                    << p.eligibility << '|' << p.year << '|'
                    << (p.rated ? std::to_string(p.week) : "") << '|'
                    << (p.rated ? std::to_string(p.dwz) + "-" + std::to_string(p.index) : "0-0")
                    << '|' << (p.fide ? std::to_string(p.elo) : "0") << '|' << p.fideTitle << '|'
                    << (p.fide ? std::to_string(4600000 + i) : "0") << '|' << (p.fide ? "GER" : "")
                    << "\r\n";
        }
    }
    std::ofstream clubsFile(sub / "VEREINE.TXT", std::ios::binary);
    for (const Club& club : clubs) {
        clubsFile << club.code << '|' << club.region << '|' << club.parent << '|'
                  << Cp850(club.name) << "\r\n";
    }
    std::ofstream associationsFile(sub / "VERBAENDE.TXT", std::ios::binary);
    for (const Club& a : associations) {
        associationsFile << a.code << '|' << a.region << '|' << a.parent << '|' << Cp850(a.name)
                         << "\r\n";
    }
    std::ofstream(sub / "README.TXT", std::ios::binary)
        << ReadMe(date, static_cast<int>(people.size()), static_cast<int>(clubs.size()));
    players.close();
    clubsFile.close();
    associationsFile.close();
    Zip(dir / "LV-0-dos.zip",
        {sub / "SPIELER.TXT", sub / "VEREINE.TXT", sub / "VERBAENDE.TXT", sub / "README.TXT"});
}

// Clubs and people are made once and passed to every writer, so all layouts describe the same
// data. The writers draw no random numbers, so their order doesn't affect the contents.
void WriteDwz(const std::filesystem::path& dir, int players, const std::string& date) {
    std::vector<Club> associations;
    // One club for 40 players, 2500 for the default of 100000, and at least one so that every
    // member has a club to join. The associations come back through the second argument.
    const std::vector<Club> clubs = MakeClubs(std::max(1, players / 40), associations);
    const std::vector<Person> people = MakePeople(players, clubs);
    WriteOldDwz(dir, people, clubs);
    WriteCsvDwz(dir, "LV-0-csv.zip", true, date, people, clubs, associations);
    WriteCsvDwz(dir, "LV-0-csv-17.zip", false, date, people, clubs, associations);
    WriteDosDwz(dir, date, people, clubs, associations);
}

// Draws its own players, unrelated to the people of the DWZ list. Each is written to both files in
// the same pass, so text and XML agree.
void WriteFide(const std::filesystem::path& dir, int players) {
    std::ofstream text(dir / "players_list_foa.txt", std::ios::binary);
    std::ofstream xml(dir / "players_list_xml.xml", std::ios::binary);
    text << "ID Number      Name                                                         Fed Sex "
            "Tit  WTit OTit           FOA SRtng SGm SK RRtng RGm Rk BRtng BGm BK B-day Flag \n";
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playerslist>\n";
    std::normal_distribution<double> strength(1700, 300);
    for (int i = 0; i < players; ++i) {
        // Steps of 7 give unique, ascending IDs with gaps: 100000, 100007, 100014.
        const long id = 100000 + static_cast<long>(i) * 7;
        const bool woman = Chance(0.12);
        const std::string name = Surname() + ", " + Given();
        // The bound is the last index of the twelve federations and must change along with that
        // table.
        const std::string fed(kFederations[static_cast<std::size_t>(Uniform(0, 11))]);
        const bool inactive = Chance(0.45);
        // Gives "w", "i", "wi" or nothing.
        const std::string flag = std::string(woman ? "w" : "") + (inactive ? "i" : "");
        const bool rated = Chance(0.6);
        // Drawn for unrated players too, because the rapid and blitz ratings below are derived
        // from it. Someone without a standard rating can therefore still have those.
        const int rating = std::clamp(static_cast<int>(strength(random_)), 1000, 2850);
        // About three in a hundred have no known year. The 0 is left blank in the text list and
        // written as 0 in the XML.
        const int year = Chance(0.97) ? Uniform(1930, 2019) : 0;
        // The rating is tested before the age: 2450 gives 10 at any age, 1700 gives 40 when born
        // in 2010 and 20 when born in 1980. An unknown year of 0 also gives 20.
        const int k = !rated ? 0 : rating >= 2400 ? 10 : (year > 2007 ? 40 : 20);
        const std::string title = rated && rating > 2500   ? "GM"
                                  : rated && rating > 2300 ? "FM"
                                                           : "";
        const int games = rated && !inactive ? Uniform(0, 12) : 0;
        const int rapid = Chance(0.3) ? std::clamp(rating + Uniform(-150, 50), 1000, 2850) : 0;
        const int blitz = Chance(0.25) ? std::clamp(rating + Uniform(-150, 50), 1000, 2850) : 0;
        const auto num = [](int v) { return v > 0 ? std::to_string(v) : std::string(); };
        // The fields are found by position alone, so each width counts: the name starts at offset
        // 15 and the federation at 76. Missing values are blank, but a rated player without games
        // shows "0". Names stay in Latin-1 here.
        text << Padded(std::to_string(id), 15) << Padded(name, 61) << Padded(fed, 4)
             << Padded(woman ? "F" : "M", 4) << Padded(title, 5) << Padded(woman ? "" : "", 5)
             << Padded("", 15) << Padded("", 4) << Padded(rated ? num(rating) : "", 6)
             << Padded(rated ? std::to_string(games) : "", 4) << Padded(num(k), 3)
             << Padded(num(rapid), 6) << Padded("", 4) << Padded(rapid > 0 ? "20" : "", 3)
             << Padded(num(blitz), 6) << Padded("", 4) << Padded(blitz > 0 ? "20" : "", 3)
             << Padded(year > 0 ? std::to_string(year) : "", 6) << Padded(flag, 4) << "\n";
        // Missing numbers are written as 0, unlike in the text list. Names go in without escaping,
        // which holds as long as the name tables contain no "&" or "<".
        xml << "<player>\n<fideid>" << id << "</fideid>\n<name>" << Utf8(name)
            << "</name>\n<country>" << fed << "</country>\n<sex>" << (woman ? "F" : "M")
            << "</sex>\n<title>" << title << "</title>\n<w_title></w_title>\n<o_title></o_title>\n"
            << "<foa_title></foa_title>\n<rating>" << (rated ? rating : 0) << "</rating>\n<games>"
            << games << "</games>\n<k>" << k << "</k>\n<rapid_rating>" << rapid
            << "</rapid_rating>\n"
            << "<rapid_games>0</rapid_games>\n<rapid_k>0</rapid_k>\n<blitz_rating>" << blitz
            << "</blitz_rating>\n"
            << "<blitz_games>0</blitz_games>\n<blitz_k>0</blitz_k>\n<birthday>" << year
            << "</birthday>\n<flag>" << flag << "</flag>\n</player>\n";
    }
    xml << "</playerslist>\n";
    text.close();
    xml.close();
    Zip(dir / "players_list_foa.zip", {dir / "players_list_foa.txt"});
    Zip(dir / "players_list_xml.zip", {dir / "players_list_xml.xml"});
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. A missing folder returns
    // 2, while asking for help returns 0.
    if (argc < 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "Aufruf: generate-lists VERZEICHNIS [--dwz N] [--fide N] [--stand TT.MM.JJJJ] "
                     "[--seed S]\n";
        return argc < 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argv[1];
    int dwz = 100000;
    int fide = 1200000;
    std::string date = "15.09.2026";
    unsigned long seed = 2026;
    // Options come in pairs of name and value. The condition keeps argv[i + 1] within bounds, so a
    // last option without a value is passed over.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        // Converted for every option, though --stand takes the text itself. Text that doesn't
        // start with a number gives 0, which for --dwz or --fide means that list is left out.
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (option == "--dwz") {
            dwz = static_cast<int>(value);
        } else if (option == "--fide") {
            fide = static_cast<int>(value);
        } else if (option == "--stand") {
            date = argv[i + 1];
        } else if (option == "--seed") {
            seed = static_cast<unsigned long>(value);
        } else {
            std::cerr << "generate-lists: unbekannte Option " << option << "\n";
            return 2;
        }
    }
    // Must come before the first draw. The DWZ list draws first from the same generator, so with
    // an unchanged seed another --dwz also changes the FIDE list.
    random_.seed(seed);
    std::filesystem::create_directories(dir);
    if (dwz > 0) {
        WriteDwz(dir, dwz, date);
    }
    if (fide > 0) {
        WriteFide(dir, fide);
    }
    return 0;
}
