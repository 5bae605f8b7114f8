// The rating lists at full size: importing the generated DWZ and FIDE lists (tools/generate-lists,
// the published shape and size), then searching and looking up in a database holding both.
// The lists are read from $PAVONA_LISTS_DIR (default /tmp/lists-bench); `make bench-lists`
// generates them there first. Without them the benchmarks are skipped.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lists/Database.h"
#include "lists/TournamentLists.h"
#include "tournament/ListFill.h"

namespace {

using pavona::lists::Database;

// Times the import of rating list files and the queries on a database filled from them. Import
// starts with an empty database in each pass. The other benchmarks share the one that Both builds
// at its first call and hands out as const, so its building falls before their timed loops. When
// the list files are missing, Both returns null and its callers skip themselves, as Import does.
// The two fill benchmarks give FillFromLists the path of that database instead of the connection.
std::filesystem::path ListsDir() {
    const char* dir = std::getenv("PAVONA_LISTS_DIR");
    return dir != nullptr ? dir : "/tmp/lists-bench";
}

// Linux gives ru_maxrss in kilobytes, as the highest value of the whole process so far. It never
// falls, so an import that runs after a hungrier one reports the earlier one's peak.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One import of a file into a fresh database; the time is the whole import with its commit.
void Import(benchmark::State& state, const char* file) {
    const auto path = ListsDir() / file;
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    const auto db = ListsDir() / "import-bench.sqlite";
    std::int64_t players = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // SQLite keeps -wal and -shm files beside a database in WAL mode; they have to go together
        // with it, or they would outlive the file they belong to. Removing a file that is not
        // there is no error, so the first pass needs no special case.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(db.string() + suffix);
        }
        // Opened while the clock is stopped. The object ends with the pass, after the clock has
        // been resumed, so its destruction is timed, and it is gone before the next pass deletes
        // the file.
        Database database(db);
        state.ResumeTiming();
        // An import can report several lists; their players are added up, over all passes too,
        // which is why the counter below divides by the iterations.
        for (const auto& list : database.Import(path).lists) {
            players += list.players;
        }
    }
    state.counters["players"] =
        static_cast<double>(players) / static_cast<double>(state.iterations());
    // The Database of the last pass has been destroyed by now, so the size is taken after its end
    // and not in the middle of its work.
    state.counters["db_MB"] = static_cast<double>(std::filesystem::file_size(db)) / 1e6;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(PeakKilobytes()) / 1024;
}
// The fixed iteration count stops the library from repeating a long import until its minimum time
// is reached. Real time includes waiting for the disk, which CPU time would leave out.
BENCHMARK_CAPTURE(Import, DwzCsvZip, "LV-0-csv.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, DwzDosZip, "LV-0-dos.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, FideText, "players_list_foa.txt")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, DwzV1Zip, "dwz-v1.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, DwzV2Zip, "dwz-v2.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, FideTextZip, "players_list_foa.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(Import, FideXmlZip, "players_list_xml.zip")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Both lists in one database, built once.
const Database* Both() {
    // The lambda runs once, at the first call, and its result is kept even when it is null: lists
    // generated later in the same run are not noticed. The library may call a benchmark function
    // several times while it looks for an iteration count, and each call gets the same database.
    static const Database* db = []() -> const Database* {
        const auto dir = ListsDir();
        if (!std::filesystem::exists(dir / "LV-0-csv.zip") ||
            !std::filesystem::exists(dir / "players_list_foa.zip")) {
            return nullptr;
        }
        const auto path = dir / "search-bench.sqlite";
        // A database from an earlier run is deleted first, so both imports go into an empty one.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path.string() + suffix);
        }
        // Not deleted anywhere, so the pointer stays valid for each benchmark until the process
        // ends.
        auto* database = new Database(path);
        database->Import(dir / "LV-0-csv.zip");
        database->Import(dir / "players_list_foa.zip");
        return database;
    }();
    return db;
}

void Search(benchmark::State& state, const char* text) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        // At most 20 entries are asked for, so a "found" of 20 can mean the limit and not the
        // number of matches.
        found = db->Search(text, 20).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(Search, OneLetter, "m")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, SurnameAndGivenPrefix, "mül h")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, ExactName, "Müller, Hans")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, RareLetter, "q")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, OneLetterAndARareGivenName, "m qx")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Search, NoneThere, "xyzzy")->Unit(benchmark::kMicrosecond);

void LookupFideId(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    std::int64_t id = 100000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->FindByFideId(id));
        // The step of 69811 puts consecutive lookups far apart instead of on neighbouring index
        // entries. The bound is tested before the step, so the ID goes from 8477320 to 8547131
        // once and then back to 100000: a cycle of 122 IDs.
        id = id >= 100000 + 7 * 1199999 ? 100000 : id + 7 * 9973;
    }
}
BENCHMARK(LookupFideId)->Unit(benchmark::kMicrosecond);

void LookupClubId(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    const auto some = db->Search("m", 50);
    std::size_t i = 0;
    for (auto _ : state) {
        // The search covers both lists, so an entry can come from FIDE's; for those a fixed club
        // ID is asked instead. The modulo goes round the entries for as long as the loop runs.
        const auto& p = some[i++ % some.size()];
        benchmark::DoNotOptimize(
            db->Lookup(p.source == pavona::lists::RatingSystem::Dwz ? p.id : "C0001-1"));
    }
}
BENCHMARK(LookupClubId)->Unit(benchmark::kMicrosecond);

// Lookups by the person's ID ("NU…") and by the federation's player number, through their
// indexes.
std::vector<std::string> PersonIds(const Database& db) {
    // Twelve letters with at most 100 hits each give no more than 1200 IDs, less the entries of
    // the FIDE list and those without a person's ID. Repeated IDs are not removed.
    std::vector<std::string> ids;
    for (const char* letter : {"b", "d", "f", "g", "h", "k", "l", "m", "r", "s", "v", "z"}) {
        for (const auto& p : db.Search(letter, 100)) {
            if (p.source == pavona::lists::RatingSystem::Dwz && !p.personId.empty()) {
                ids.push_back(p.personId);
            }
        }
    }
    return ids;
}

void LookupPersonId(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    const auto ids = PersonIds(*db);
    if (ids.empty()) {
        state.SkipWithError("no person IDs in the DWZ list");
        return;
    }
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        // Adding up the sizes makes use of each answer and gives the counter its average number of
        // entries per ID.
        found += db->Lookup(ids[i++ % ids.size()]).size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(LookupPersonId)->Unit(benchmark::kMicrosecond);

// A number that is no FIDE ID: both lists' number indexes asked, nothing found.
void LookupUnknownNumber(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    std::int64_t n = 3;
    for (auto _ : state) {
        // The numbers go 3, 5, 7 and so on, so none is asked twice within one loop.
        benchmark::DoNotOptimize(db->Lookup(std::to_string(n)));
        n += 2;
    }
}
BENCHMARK(LookupUnknownNumber)->Unit(benchmark::kMicrosecond);

// pavona-auswertung's match by national ID: 500 players without FIDE ID, each with his person's
// ID in the TRF's national record, filled from the full DWZ list.
void FillByNationalId(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    const auto ids = PersonIds(*db);
    if (ids.empty()) {
        state.SkipWithError("no person IDs in the DWZ list");
        return;
    }
    pavona::tournament::AssembledTournament assembled;
    pavona::tournament::TrfFile trf;
    // players and sources grow in step, one entry each per player, while the national record
    // refers to its player by the start number i + 1. With fewer than 500 IDs the modulo hands
    // them out again from the first.
    for (int i = 0; i < 500; ++i) {
        pavona::TournamentPlayer p;
        p.startNumber = i + 1;
        p.name = "Spieler, Nummer" + std::to_string(i);
        assembled.tournament.players.push_back(p);
        assembled.sources.emplace_back();
        pavona::tournament::TrfNationalRating national;
        national.federation = "GER";
        national.startNumber = i + 1;
        national.nationalId = ids[static_cast<std::size_t>(i) % ids.size()];
        trf.nationalRatings.push_back(national);
    }
    int filled = 0;
    for (auto _ : state) {
        // The filling writes into the tournament it is given, so each pass needs an unfilled copy;
        // otherwise the second pass would find the values already there. The copying is part of
        // the measured time.
        auto copy = assembled;
        filled = pavona::tournament::FillFromLists(pavona::lists::OpenTournamentLists, db->path(),
                                                   pavona::RuleSetId::Wo2026, trf, copy)
                     .players;
    }
    state.counters["filled"] = filled;
}
BENCHMARK(FillByNationalId)->Unit(benchmark::kMillisecond);

// pavona-auswertung's share for the lists: a 500-player tournament without DWZ, index or year
// of birth in its files filled from both full lists, the database opened each time. Half the
// players are found by FIDE ID, the others looked for in vain by ID and then by name.
void FillTournament(benchmark::State& state) {
    const Database* db = Both();
    if (db == nullptr) {
        state.SkipWithError("no generated list (make bench-lists)");
        return;
    }
    std::vector<pavona::lists::Player> some;  // DWZ entries with a FIDE ID
    for (const char* letter : {"b", "d", "f", "g", "h", "k", "l", "m", "r", "s", "v", "z"}) {
        for (auto& p : db->Search(letter, 1000)) {
            // Collecting ends at 250 entries, though the remaining letters are still searched. The
            // test of fideId here is what allows it to be dereferenced below without another
            // check.
            if (p.source == pavona::lists::RatingSystem::Dwz && p.fideId && some.size() < 250) {
                some.push_back(std::move(p));
            }
        }
    }
    pavona::tournament::AssembledTournament assembled;
    for (int i = 0; i < 500; ++i) {
        pavona::TournamentPlayer p;
        p.startNumber = i + 1;
        const auto& entry = some[static_cast<std::size_t>(i) % some.size()];
        // Even i take name and FIDE ID from a list entry, going round if there are fewer entries
        // than players. Odd i get a made-up name and number: player 1 is "Unbekannt, Spieler1"
        // with 90000001.
        const bool known = i % 2 == 0;
        p.name = known ? entry.name : "Unbekannt, Spieler" + std::to_string(i);
        p.fideId = known ? std::to_string(*entry.fideId) : std::to_string(90000000 + i);
        p.birthYear = 1980;
        assembled.tournament.players.push_back(p);
        pavona::tournament::PlayerSources sources;
        sources.birthYear = pavona::tournament::ValueSource::Trf;
        assembled.sources.push_back(sources);
    }
    // Left empty: without national records no player can be matched by a national ID, which is the
    // case FillByNationalId measures.
    const pavona::tournament::TrfFile trf;
    int filled = 0;
    for (auto _ : state) {
        // A fresh copy for each pass, for the same reason as in FillByNationalId; "filled" is the
        // count of the last pass.
        auto copy = assembled;
        filled = pavona::tournament::FillFromLists(pavona::lists::OpenTournamentLists, db->path(),
                                                   pavona::RuleSetId::Wo2026, trf, copy)
                     .players;
    }
    state.counters["filled"] = filled;
}
BENCHMARK(FillTournament)->Unit(benchmark::kMillisecond);

}  // namespace
