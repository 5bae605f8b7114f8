// Stores of 1000 and 100 000 entries: listing, loading one, deleting one and saving one, each
// through the file as the store window does it. Arguments: the number of entries and the
// opponents per entry (30: the largest entries; 2: a store of 100 000 entries in about 4 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"

namespace {

using namespace pavona::settings;

std::string EntryName(int i) {
    return "Turnier Nummer " + std::to_string(i);
}

class Store {
  public:
    explicit Store(const benchmark::State& state) : entries_(static_cast<int>(state.range(0))) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pavona-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary directory");
        }
        dir_ = pattern;
        path_ = SettingsPath(dir_);
        std::array<std::string, 30> opponents;
        for (int i = 0; i < state.range(1); ++i) {
            opponents[static_cast<std::size_t>(i)] = std::to_string(1500 + 17 * i);
        }
        const std::string entry = BuildEntry("1650", opponents, {1975, 3, 15, 10});
        std::string text =
            "[Version 1.71]\r\nLifes=12\r\nCalcs=1834\r\nHints=1\r\n[Position]\r\nLeft=120\r\n"
            "Top=124\r\n[GebDat]\r\nJahr=1975\r\nMonat=3\r\nTag=15\r\nTIndex=10\r\n[Daten]\r\n";
        for (int i = 0; i < entries_; ++i) {
            text += EntryName(i) + "=" + entry + "\r\n";
        }
        original_ = text;
        Restore();
    }
    ~Store() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The store as it was; dated an hour back, as a store is that was not just written.
    void Restore() const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << original_;
        std::filesystem::last_write_time(
            path_, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // Dated a minute ahead: as a file just written, for the whole run.
    void DateAhead() const {
        std::filesystem::last_write_time(
            path_, std::filesystem::file_time_type::clock::now() + std::chrono::minutes(1));
    }
    const std::string& Path() const { return path_; }
    std::size_t Bytes() const { return original_.size(); }
    int Entries() const { return entries_; }

  private:
    int entries_;
    std::string dir_;
    std::string path_;
    std::string original_;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"entries", "opponents"});
    b->Args({1000, 30})->Args({100000, 30})->Args({100000, 2});
    b->Unit(benchmark::kMillisecond);
}

void BM_ListStore(benchmark::State& state) {
    const Store store(state);
    for (auto _ : state) {
        auto names = ProfileFile(store.Path()).ReadSection(kStoreSection);
        benchmark::DoNotOptimize(names);
    }
    state.counters["file_kB"] = static_cast<double>(store.Bytes()) / 1000.0;
}
BENCHMARK(BM_ListStore)->Apply(Sizes);

// Just written: dated ahead, as a file changed within the last two seconds, which may have been
// changed in place without a new time stamp, so it is read again and compared on every look-up.
void BM_LoadLastEntry(benchmark::State& state, bool justWritten) {
    const Store store(state);
    if (justWritten) {
        store.DateAhead();
    }
    for (auto _ : state) {
        const std::string value =
            ProfileFile(store.Path()).ReadString(kStoreSection, EntryName(store.Entries() - 1), "");
        auto contents = ReadEntry(value);
        benchmark::DoNotOptimize(contents);
    }
}
BENCHMARK_CAPTURE(BM_LoadLastEntry, settled, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_LoadLastEntry, just_written, true)->Apply(Sizes);

void BM_DeleteEntry(benchmark::State& state) {
    const Store store(state);
    for (auto _ : state) {
        RemoveEntryLine(store.Path(), EntryName(store.Entries() / 2));
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEntry)->Apply(Sizes);

void BM_SaveNewEntry(benchmark::State& state) {
    const Store store(state);
    for (auto _ : state) {
        ProfileFile(store.Path()).WriteString(kStoreSection, "Neu", "2500 102020110");
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveNewEntry)->Apply(Sizes);

// The nine reads of the start-up from a file of 10 MB of empty lines, each time a new version
// of it (so parsed anew, as at a program's start).
void BM_StartUpReadsFromEmptyLines(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pavona-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no temporary directory");
    }
    const std::string path = SettingsPath(pattern);
    std::ofstream(path, std::ios::binary) << std::string(10 << 20, '\n');
    int minutes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(++minutes));
        state.ResumeTiming();
        const ProfileFile file(path);
        std::int64_t sum = file.ReadInteger("Position", "Left", 120);
        sum += file.ReadInteger("Position", "Top", 124);
        sum += file.ReadInteger("Version 1.71", "Lifes", 0);
        sum += file.ReadInteger("Version 1.71", "Calcs", 0);
        sum += file.ReadBool("Version 1.71", "Hints", true);
        for (const char* key : {"Jahr", "Monat", "Tag", "TIndex"}) {
            sum += file.ReadInteger("GebDat", key, 10);
        }
        benchmark::DoNotOptimize(sum);
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_StartUpReadsFromEmptyLines)->Unit(benchmark::kMillisecond);

}  // namespace
