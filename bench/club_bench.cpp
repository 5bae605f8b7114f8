// A club's list of 500 members over 20 snapshots: built from the snapshots and written in each
// format (target: below 50 ms for the page). Invented members; about a tenth change each time.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lists/Club.h"
#include "lists/ClubFormats.h"
#include "lists/Database.h"

namespace {

using pavona::lists::ClubFormat;
using pavona::lists::ClubSnapshot;
using pavona::lists::Player;

// Measures how long a club's member list takes, from snapshots held in memory and from a database
// file. Snapshots invents the members by arithmetic on the member number i and the snapshot number
// s, without chance, so each run sees the same data. ClubList builds and formats the list from
// them in each pass. ClubListFromDatabase first writes the same snapshots as CSV, imports them one
// after another and ends that connection, then times loading the club and formatting the HTML page
// through a read-only one.
std::vector<ClubSnapshot> Snapshots(int members, int snapshots) {
    std::vector<ClubSnapshot> result;
    for (int s = 0; s < snapshots; ++s) {
        ClubSnapshot snapshot;
        snapshot.listDate =
            std::to_string(2020 + s / 4) + "-0" + std::to_string(1 + s % 4 * 3) + "-01";
        for (int i = 0; i < members + snapshots; ++i) {
            // Members come and go: each is in the club for a run of the snapshots.
            if (i % 10 == 0 && (i / 10 + s) % 7 == 0) {
                // Snapshot 0 leaves out 0, 70, 140 and so on up to 490. Such a member is missing
                // in one snapshot of seven and back in the next, which puts gaps inside a
                // membership.
                continue;
            }
            // The club is a window of numbers that moves up by one each time: with 500 members,
            // snapshot 3 covers 3 to 502, so one leaves and one joins.
            if (i >= members + s || i < s) {
                continue;
            }
            Player p;
            // ID, name and membership number depend on i alone, so a member keeps them from one
            // snapshot to the next.
            p.personId = "NU" + std::to_string(100000 + i);
            p.name = "Mustermann" + std::to_string(i % 97) + ", Erika" + std::to_string(i);
            p.clubCode = "C0505";
            p.membership = std::to_string(1000 + i);
            p.id = p.clubCode + "-" + p.membership;
            p.active = i % 25 != 0;
            // Members with i divisible by 30 have neither DWZ nor index up to snapshot 10 and get
            // both from snapshot 11 on.
            if (i % 30 != 0 || s > 10) {
                // i % 11 - 5 is a fixed step between -5 and 5 per snapshot: member 1 starts at 937
                // and loses 4 each time, which makes 861 in snapshot 19.
                p.dwz = 900 + (i * 37) % 1500 + (s * (i % 11 - 5));
                p.index = 1 + s + i % 40;
            }
            if (i % 4 == 0) {
                p.elo = 1400 + (i * 13) % 900;
            }
            p.birthYear = 1940 + i % 70;
            p.lastEvaluationWeek = 202001 + s;
            snapshot.entries.push_back(std::move(p));
        }
        result.push_back(std::move(snapshot));
    }
    return result;
}

void ClubList(benchmark::State& state, ClubFormat format) {
    const auto snapshots = Snapshots(500, 20);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Building the list is timed together with the formatting, so all formats carry this same
        // cost.
        const auto list = pavona::lists::MakeClubList({"C0505"}, "SK Musterstadt", snapshots, true);
        const std::string out = pavona::lists::FormatClubList(list, format);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(ClubList, Text, ClubFormat::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClubList, Csv, ClubFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClubList, Json, ClubFormat::Json)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClubList, Html, ClubFormat::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClubList, Pdf, ClubFormat::Pdf)->Unit(benchmark::kMillisecond);

// The same club in a database of 20 snapshots of a list of 3000 players, read and written as
// `pavona-liste verein C0505 --format html` does it.
void ClubListFromDatabase(benchmark::State& state) {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/pavona-club-bench-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    {
        // The enclosing block ends this writing connection before the read-only one below opens
        // the same file.
        pavona::lists::Database db(dir / "listen.sqlite");
        for (const ClubSnapshot& s : Snapshots(500, 20)) {
            std::ofstream file(dir / "spieler.csv", std::ios::binary);
            file << "ID,ZPS,Mitgliedsnummer,Status,\"Name,Vorname\",Geschlecht,"
                    "Spielberechtigung,Geburtsjahr,\"Letzte Auswertung\",DWZ,Index,FIDE-Elozahl,"
                    "FIDE-Titel,FIDE-ID,FIDE-Land,Vorname,Nachname\r\n";
            // A missing value becomes an empty field, which keeps the following columns in their
            // places.
            const auto number = [](const std::optional<int>& v) {
                return v ? std::to_string(*v) : std::string();
            };
            for (const Player& p : s.entries) {
                file << p.personId << ",C0505," << p.membership << "," << (p.active ? "A" : "P")
                     << ",\"" << p.name << "\",M,D," << number(p.birthYear) << ","
                     << number(p.lastEvaluationWeek) << "," << number(p.dwz) << ","
                     << number(p.index) << "," << number(p.elo) << ",,,,,\r\n";
            }
            // The rest of the list: other clubs' members.
            for (int i = 0; i < 2500; ++i) {
                // These IDs begin with NU2 and the club's with NU1, and the codes run from C1000
                // to C1299, so none of these rows lands in C0505 or repeats one of its members.
                file << "NU2" << i << ",C" << 1000 + i % 300 << "," << i << ",A,\"Beispiel" << i
                     << ",Max\",M,D,1980,202001," << 1000 + i % 900 << ",5,,,,,,\r\n";
            }
            // Closing flushes the buffered rows; Import gets only the path and could otherwise
            // miss the end of the file.
            file.close();
            pavona::lists::ImportOptions options;
            // The CSV has no column for the list's date, so it is passed along from the snapshot.
            options.listDate = s.listDate;
            options.force = true;
            db.Import(dir / "spieler.csv", {}, options);
        }
    }
    pavona::lists::Database db(dir / "listen.sqlite", pavona::lists::Database::Mode::ReadOnly);
    std::size_t members = 0;
    for (auto _ : state) {
        const auto list = pavona::lists::LoadClubList(db, {{"C0505"}, "", true});
        members = list.members.size();
        benchmark::DoNotOptimize(pavona::lists::FormatClubHtml(list));
    }
    state.counters["members"] = static_cast<double>(members);
    // db is still open at this point; POSIX allows its file to be unlinked while in use.
    std::filesystem::remove_all(dir);
}
BENCHMARK(ClubListFromDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
