// generate-lists: rating lists of the published files' shape and size from invented names, for
// the tests (small) and the benchmarks (full size). Nothing in them is a real person's data:
// surnames are built from syllables (a few common German ones beside them, so that searches
// like "mül h" have something to find), given names drawn from a short list, IDs counted.
//
//   generate-lists DIR [--dwz N] [--fide N] [--seed S]
//
// writes into DIR: the DWZ list in both header versions with its clubs file (Windows-1252,
// CRLF) and as ZIPs (dwz-v1.zip, dwz-v2.zip), FIDE's combined text list and XML list and their
// ZIPs (players_list_foa.zip, players_list_xml.zip).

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

// Entries must begin with a lower-case ASCII letter, because Surname turns the first byte into a
// capital by arithmetic alone.
constexpr std::array<std::string_view, 24> kSyllables = {
    "ber", "hol", "wen", "dor", "kal", "mar", "sten", "rin", "fel", "gard", "lin", "bach",
    "mo",  "ra",  "tu",  "ke",  "sa",  "li",  "gor",  "vik", "hau", "bro",  "zel", "nau"};
constexpr std::array<std::string_view, 6> kEndings = {"er", "mann", "ing", "ow", "ski", "s"};
// Common German surnames (in Latin-1 where they carry umlauts) beside the invented ones.
constexpr std::array<std::string_view, 8> kCommon = {
    "M\xFCller", "Mueller", "Schmidt", "Kr\xFCger", "J\xE4ger", "Wei\xDF", "\xD6zdemir", "Vogel"};
// Umlauts and accents are single Latin-1 bytes, which the CSV files and the text list take as they
// are and Utf8 converts for the XML. A hex escape runs on over following hex digits, so a name
// with a to f right after the escape needs its literal split there.
constexpr std::array<std::string_view, 32> kGiven = {
    "Hans",  "Heinz",     "Anna",     "Lena",     "Jonas",    "Paul",    "Greta",  "Emil",
    "Selin", "Tobias",    "Mia",      "Leon",     "Sven",     "Ida",     "Piotr",  "Clara",
    "Anton", "J\xFCrgen", "Matthias", "S\xF6ren", "Bj\xF6rn", "Ren\xE9", "Zo\xE9", "Lukas",
    "Nina",  "Karl",      "Marie",    "Felix",    "Hanna",    "Oskar",   "Jana",   "Hubert"};
// WriteFide draws the index as 0 to 11, so that range has to change together with this array's
// size.
constexpr std::array<std::string_view, 12> kFederations = {
    "GER", "FRA", "ESP", "IND", "RUS", "USA", "ITA", "POL", "NED", "TUR", "BRA", "KEN"};

// One engine serves all draws. Adding, removing or reordering a draw anywhere changes everything
// generated after it, even for the same seed.
std::mt19937_64 random_;

// Both ends are included and low must not exceed high, so callers pass size - 1 or count - 1 for
// an index.
int Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}
// The draw lies in [0, 1), so 0 never holds and 1 always does. Each call uses up random numbers
// whatever the outcome.
bool Chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

// About 3 in 100 names come from kCommon. The others are one to three syllables and an ending, so
// "ber", "hol" and "mann" give "Berholmann".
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
    // At least one syllable has been added, so name[0] exists; 'b' - 'a' + 'A' gives 'B'.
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
        if (b < 0x80) {
            out += c;
        } else {
            // Latin-1 codes equal the Unicode code points, so two bytes are enough: 0xFC becomes
            // 0xC3 (top two bits) and 0xBC (low six bits).
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Fills with blanks on the right and also cuts text longer than the width, so a column never
// pushes the following ones out of place. The width counts bytes, which equals letters only in a
// one-byte encoding.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Reads finished files back from disk, so callers must close their streams first; otherwise size
// and content could miss what is still buffered. If the archive cannot be opened for writing, the
// program ends with exit code 2.
void Zip(const std::filesystem::path& zip, const std::vector<std::filesystem::path>& files) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, zip.c_str()) != ARCHIVE_OK) {
        std::cerr << "generate-lists: " << zip << ": " << archive_error_string(a) << "\n";
        std::exit(2);
    }
    std::vector<char> buffer(1 << 20);
    for (const auto& file : files) {
        archive_entry* entry = archive_entry_new();
        // Only the file name is stored, so the archive does not contain the output directory's
        // path.
        archive_entry_set_pathname(entry, file.filename().c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size goes into the entry before its header is written, and the data follows in
        // blocks.
        archive_entry_set_size(entry, static_cast<la_int64_t>(std::filesystem::file_size(file)));
        // A fixed time keeps the moment of the run out of the entry.
        archive_entry_set_mtime(entry, 1780272000, 0);  // 1 June 2026
        archive_write_header(a, entry);
        std::ifstream in(file, std::ios::binary);
        // The last, shorter block makes read fail but still leaves its length in gcount. A file of
        // 1.5 MiB gives one full block, then a failed read with 524288 bytes that are still
        // written, then a count of 0 that ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            archive_write_data(a, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the ZIP's central directory at the end of the file; only then is the handle
    // released.
    archive_write_close(a);
    archive_write_free(a);
}

struct Club {
    std::string code;
    std::string name;
};

// Clubs come first because each membership picks one of them. Both versions of the list are
// written in the same pass, so they hold the same players and values.
void WriteDwz(const std::filesystem::path& dir, int players) {
    // One club for 40 players, but at least one, since the draw of a club needs a non-empty range:
    // 100000 players give 2500 clubs, 39 give 1.
    const int clubCount = std::max(1, players / 40);
    std::vector<Club> clubs;
    std::ofstream clubsFile(dir / "vereine.csv", std::ios::binary);
    clubsFile << "ZPS,LV,Verband,Vereinname\r\n";
    for (int i = 0; i < clubCount; ++i) {
        const char region = "123456789ABCDEFGHLMN"[i % 20];
        char code[12];
        // The region changes fastest and the number rises after each 20 clubs, which keeps the
        // codes distinct: i = 0 gives "10001", i = 23 gives "40002".
        std::snprintf(code, sizeof code, "%c%04d", region, i / 20 + 1);
        std::string name = (Chance(0.5) ? "SK " : "SV ") + Surname() + "stadt " +
                           std::to_string(Uniform(1900, 2010));
        clubs.push_back({code, name});
        clubsFile << code << ',' << region << ',' << region << "0" << (i % 7) << ",\"" << name
                  << "\"\r\n";
    }
    std::ofstream v1(dir / "spieler-v1.csv", std::ios::binary);
    std::ofstream v2(dir / "spieler-v2.csv", std::ios::binary);
    v1 << "ZPS,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
          "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
    v2 << "ID,VKZ,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
          "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
    std::normal_distribution<double> strength(1550, 330);
    for (int i = 0; i < players; ++i) {
        const bool woman = Chance(0.1);
        std::string name = Surname() + "," + Given();
        if (Chance(0.01)) {
            name += ",Dr.";
        }
        const int year = Uniform(1935, 2018);
        const bool rated = Chance(0.88);
        // The normal distribution has no bounds, so rare extremes are pulled back to 600 or 2700.
        const int dwz = std::clamp(static_cast<int>(strength(random_)), 600, 2700);
        const int index = Uniform(1, 180);
        // Only a rated player above 1500 can have FIDE data. ID, Elo, title and country all hang
        // on this flag, so they are filled or empty together, except that the title also needs
        // more than 2350.
        const bool fide = rated && dwz > 1500 && Chance(0.4);
        const std::string fideId = fide ? std::to_string(4600000 + i) : "";
        const std::string elo = fide ? std::to_string(dwz + Uniform(-60, 60)) : "";
        const std::string title = fide && dwz > 2350 ? (dwz > 2500 ? "GM" : "IM") : "";
        char last[8];
        std::snprintf(last, sizeof last, "%04d%02d", Uniform(2005, 2026), Uniform(1, 12));
        // About 3 in 100 players get two rows, with the same personal data but club, member number
        // and status drawn anew for each.
        const int memberships = Chance(0.03) ? 2 : 1;
        for (int m = 0; m < memberships; ++m) {
            const Club& club = clubs[static_cast<std::size_t>(Uniform(0, clubCount - 1))];
            char member[8];
            // One member number in five is padded with zeros, so both spellings occur: 7 is
            // written as "0007" or as "7".
            std::snprintf(member, sizeof member, Chance(0.2) ? "%04d" : "%d", Uniform(1, 1999));
            const std::string rest =
                std::string(member) + "," + (Chance(0.2) ? "P" : "A") + ",\"" + name + "\"," +
                (woman ? "W" : "M") + "," + "DGEA-J"[Uniform(0, 5)] + "," + std::to_string(year) +
                "," + (rated ? last : "") + "," + (rated ? std::to_string(dwz) : "") + "," +
                (rated ? std::to_string(index) : "") + "," + elo + "," + title + "," + fideId +
                "," + (fide ? "GER" : "") + "\r\n";
            v1 << club.code << "," << rest;
            // The ID depends on the player and not on the membership, so both rows of a player in
            // two clubs carry the same one.
            v2 << (10000000 + i) << "," << club.code << "," << rest;
        }
    }
    // All three streams are closed here so that Zip finds the complete files.
    v1.close();
    v2.close();
    clubsFile.close();
    Zip(dir / "dwz-v1.zip", {dir / "spieler-v1.csv", dir / "vereine.csv"});
    Zip(dir / "dwz-v2.zip", {dir / "spieler-v2.csv", dir / "vereine.csv"});
}

// Writes each player to both lists in the same pass. The text list leaves unknown values blank
// where the XML writes 0.
void WriteFide(const std::filesystem::path& dir, int players) {
    std::ofstream text(dir / "players_list_foa.txt", std::ios::binary);
    std::ofstream xml(dir / "players_list_xml.xml", std::ios::binary);
    text << "ID Number      Name                                                         Fed Sex "
            "Tit  WTit OTit           FOA SRtng SGm SK RRtng RGm Rk BRtng BGm BK B-day Flag \n";
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playerslist>\n";
    std::normal_distribution<double> strength(1700, 300);
    for (int i = 0; i < players; ++i) {
        // Steps of 7 keep the IDs unique and rising, with gaps between them: 100000, 100007,
        // 100014.
        const long id = 100000 + static_cast<long>(i) * 7;
        const bool woman = Chance(0.12);
        const std::string name = Surname() + ", " + Given();
        const std::string fed(kFederations[static_cast<std::size_t>(Uniform(0, 11))]);
        const bool inactive = Chance(0.45);
        // The letters add up, so an inactive woman has "wi" and an active man an empty flag.
        const std::string flag = std::string(woman ? "w" : "") + (inactive ? "i" : "");
        const bool rated = Chance(0.6);
        const int rating = std::clamp(static_cast<int>(strength(random_)), 1000, 2850);
        // About 3 in 100 players have no known year of birth, held as 0: blank in the text list, 0
        // in the XML.
        const int year = Chance(0.97) ? Uniform(1930, 2019) : 0;
        // The rating is tested before the age, so 2450 gives 10 even for someone born in 2010, who
        // would get 40 at 2000. An unknown year counts as older and gives 20.
        const int k = !rated ? 0 : rating >= 2400 ? 10 : (year > 2007 ? 40 : 20);
        const std::string title = rated && rating > 2500   ? "GM"
                                  : rated && rating > 2300 ? "FM"
                                                           : "";
        const int games = rated && !inactive ? Uniform(0, 12) : 0;
        // Turns 0 into an empty column. The games do not pass through it, so a rated player
        // without games shows "0".
        const auto num = [](int v) { return v > 0 ? std::to_string(v) : std::string(); };
        // The widths follow the header line's columns and must change with it. The name stays in
        // Latin-1 here, as a two-byte letter would shift every column after it by one.
        text << Padded(std::to_string(id), 15) << Padded(name, 61) << Padded(fed, 4)
             << Padded(woman ? "F" : "M", 4) << Padded(title, 5) << Padded(woman ? "" : "", 5)
             << Padded("", 15) << Padded("", 4) << Padded(rated ? num(rating) : "", 6)
             << Padded(rated ? std::to_string(games) : "", 4) << Padded(num(k), 3) << Padded("", 6)
             << Padded("", 4) << Padded("", 3) << Padded("", 6) << Padded("", 4) << Padded("", 3)
             << Padded(year > 0 ? std::to_string(year) : "", 6) << Padded(flag, 4) << "\n";
        xml << "<player>\n<fideid>" << id << "</fideid>\n<name>" << Utf8(name)
            << "</name>\n<country>" << fed << "</country>\n<sex>" << (woman ? "F" : "M")
            << "</sex>\n<title>" << title << "</title>\n<w_title></w_title>\n<o_title></o_title>\n"
            << "<foa_title></foa_title>\n<rating>" << (rated ? rating : 0) << "</rating>\n<games>"
            << games << "</games>\n<k>" << k << "</k>\n<rapid_rating>0</rapid_rating>\n"
            << "<rapid_games>0</rapid_games>\n<rapid_k>0</rapid_k>\n<blitz_rating>0</"
               "blitz_rating>\n"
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
    if (argc < 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "Aufruf: generate-lists VERZEICHNIS [--dwz N] [--fide N] [--seed S]\n";
        return argc < 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argv[1];
    int dwz = 100000;
    int fide = 1200000;
    unsigned long seed = 2026;
    // Options are read as name and value pairs after the directory. A value that is not a number
    // reads as 0, which for --dwz and --fide means that list is not written.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const long value = std::strtol(argv[i + 1], nullptr, 10);
        if (option == "--dwz") {
            dwz = static_cast<int>(value);
        } else if (option == "--fide") {
            fide = static_cast<int>(value);
        } else if (option == "--seed") {
            seed = static_cast<unsigned long>(value);
        } else {
            std::cerr << "generate-lists: unbekannte Option " << option << "\n";
            return 2;
        }
    }
    // Seeding has to come before the first draw. The DWZ list draws first from the same engine, so
    // the FIDE list's content depends on --dwz as well as on the seed.
    random_.seed(seed);
    std::filesystem::create_directories(dir);
    if (dwz > 0) {
        WriteDwz(dir, dwz);
    }
    if (fide > 0) {
        WriteFide(dir, fide);
    }
    return 0;
}
