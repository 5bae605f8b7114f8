/*
 * Gives the list tests their input: a temporary directory that lives as long as its object, and
 * text blocks from which DWZ, club and FIDE lists are put together. A test takes a header, appends
 * its own rows or FideLine results and hands the bytes to Write or Zip, whose returned path then
 * goes to the code under test. Contents are written as raw bytes, so the caller decides on
 * encoding and line ends.
 */
#pragma once
// Small list files for the tests: written into a fresh directory, ZIPs with libarchive.

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace pavona::lists::testing {

class Scratch {
  public:
    Scratch() {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/pavona-lists-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    // A copy would remove the directory while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const auto path = Path(name);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path Zip(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& files) const {
        const auto path = Path(name);
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        archive_write_open_filename(a, path.c_str());
        for (const auto& [entryName, bytes] : files) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, entryName.c_str());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // Has to be set before the header is written, since the header comes ahead of the
            // data.
            archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
            // A fixed time keeps the entry independent of when the test runs.
            archive_entry_set_mtime(entry, 1780000000, 0);
            archive_write_header(a, entry);
            archive_write_data(a, bytes.data(), bytes.size());
            archive_entry_free(entry);
        }
        archive_write_close(a);
        archive_write_free(a);
        return path;
    }

    std::string Read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path dir_;
};

inline const std::string kDwzHeader1 =
    "ZPS,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,Letzte-Auswertung,"
    "DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
inline const std::string kDwzHeader2 =
    "ID,VKZ,Mgl-Nr,Status,Spielername,Geschlecht,Spielberechtigung,Geburtsjahr,"
    "Letzte-Auswertung,DWZ,Index,FIDE-Elo,FIDE-Titel,FIDE-ID,FIDE-Land\r\n";
// Today's header, 17 columns until 9 September 2026, then 20.
inline const std::string kDwzToday17 =
    "ID,ZPS,Mitgliedsnummer,Status,\"Name,Vorname\",Geschlecht,Spielberechtigung,Geburtsjahr,"
    "\"Letzte Auswertung\",DWZ,Index,FIDE-Elozahl,FIDE-Titel,FIDE-ID,FIDE-Land,Vorname,"
    "Nachname\r\n";
// Takes off the two bytes of the line end, adds three columns and ends the line again. kDwzToday17
// has to stay above, as it must be initialised first.
inline const std::string kDwzToday20 =
    kDwzToday17.substr(0, kDwzToday17.size() - 2) +
    ",FIDE-Frauentitel,FIDE-Elozahl-Schnellschach,FIDE-Elozahl-Blitz\r\n";
inline const std::string kClubsHeader = "ZPS,LV,Verband,Vereinname\r\n";
inline const std::string kFideHeader =
    "ID Number      Name                                                         Fed Sex Tit  "
    "WTit OTit           FOA SRtng SGm SK RRtng RGm Rk BRtng BGm BK B-day Flag\n";

// A FIDE text line in the columns of kFideHeader.
inline std::string FideLine(const std::string& id, const std::string& name, const std::string& fed,
                            const std::string& rating, const std::string& k,
                            const std::string& year, const std::string& flag) {
    // Cuts as well as fills: a text longer than its column loses its end, so the columns after it
    // keep their place.
    auto pad = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    };
    // The widths add up to 158 bytes, which is the offset of the flag.
    return pad(id, 15) + pad(name, 61) + pad(fed, 4) + pad("M", 4) + pad("", 5) + pad("", 5) +
           pad("", 15) + pad("", 4) + pad(rating, 6) + pad("0", 4) + pad(k, 3) + pad("", 6) +
           pad("", 4) + pad("", 3) + pad("", 6) + pad("", 4) + pad("", 3) + pad(year, 6) + flag +
           "\n";
}

}  // namespace pavona::lists::testing
