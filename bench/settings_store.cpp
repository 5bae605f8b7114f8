// Stores of 1000 and 100 000 entries: listing, loading one, deleting one and saving one, each
// through the file as the store window does it. Arguments: the number of entries and the
// opponents per entry (30: the largest entries; 2: a store of 100 000 entries in about 4 MB).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"
#include "tests/settings/CollidingStore.h"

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

// A store of 100 000 names crafted to fall on one run of slots of an index under an unseeded
// hash, beside as many scattered names of the same length: opening it (the start's reads and
// the store window's list, from a new version of the file), saving one entry, and the eleven
// writes at close.
class NamedStore {
  public:
    NamedStore(bool crafted, std::size_t count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pavona-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary directory");
        }
        dir_ = pattern;
        path_ = SettingsPath(dir_);
        // "Daten" is the fourth section, number 3.
        const auto names = crafted ? pavona::testdata::CollidingNames(count, 3)
                                   : pavona::testdata::RandomNames(count);
        std::string text =
            "[Version 1.71]\r\nLifes=12\r\nCalcs=1834\r\nHints=1\r\n[Position]\r\nLeft=120\r\n"
            "Top=124\r\n[GebDat]\r\nJahr=1975\r\nMonat=3\r\nTag=15\r\nTIndex=10\r\n[Daten]\r\n";
        for (const auto& name : names) {
            text += name + "=2650 2517 2534 102020110\r\n";
        }
        original_ = text;
        Restore();
    }
    ~NamedStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A new version each time, dated back, so that it is parsed anew and then settled.
    void Restore() {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << original_;
        std::filesystem::last_write_time(path_, std::filesystem::file_time_type::clock::now() -
                                                    std::chrono::hours(1) -
                                                    std::chrono::seconds(++versions_));
    }
    const std::string& Path() const { return path_; }
    std::size_t Bytes() const { return original_.size(); }

  private:
    std::string dir_;
    std::string path_;
    std::string original_;
    int versions_ = 0;
};

constexpr std::size_t kNamedEntries = 100000;

void BM_OpenStore(benchmark::State& state, bool crafted) {
    NamedStore store(crafted, kNamedEntries);
    for (auto _ : state) {
        const ProfileFile file(store.Path());
        std::int64_t sum = file.ReadInteger("Position", "Left", 120);
        sum += file.ReadInteger("GebDat", "TIndex", 10);
        auto names = file.ReadSection(kStoreSection);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(names);
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
    state.counters["file_kB"] = static_cast<double>(store.Bytes()) / 1000.0;
}
BENCHMARK_CAPTURE(BM_OpenStore, random, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenStore, crafted, true)->Unit(benchmark::kMillisecond);

void BM_SaveIntoStore(benchmark::State& state, bool crafted) {
    NamedStore store(crafted, kNamedEntries);
    for (auto _ : state) {
        ProfileFile(store.Path()).WriteString(kStoreSection, "Neu", "2500 102020110");
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_SaveIntoStore, random, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveIntoStore, crafted, true)->Unit(benchmark::kMillisecond);

void BM_CloseWithStore(benchmark::State& state, bool crafted) {
    NamedStore store(crafted, kNamedEntries);
    for (auto _ : state) {
        ProfileFile file(store.Path());
        file.WriteInteger("Version 1.71", "Lifes", 13);
        file.WriteInteger("Version 1.71", "Calcs", 1900);
        file.WriteString("Version 1.71", "LastDate", "25.12.26");
        file.WriteString("Version 1.71", "Dir", "/home/user");
        file.WriteInteger("Position", "Left", 130);
        file.WriteInteger("Position", "Top", 140);
        file.WriteBool("Version 1.71", "Hints", false);
        file.WriteInteger("GebDat", "Jahr", 1976);
        file.WriteInteger("GebDat", "Monat", 4);
        file.WriteInteger("GebDat", "Tag", 16);
        file.WriteInteger("GebDat", "TIndex", 11);
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_CloseWithStore, random, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CloseWithStore, crafted, true)->Unit(benchmark::kMillisecond);

// 32 processes at once, each making 100 changes to the store: 75 entries of its own saved, every
// third deleted again right after the next. "lost" counts the entries that are not as the
// writers left them (missing, or deleted and back): 0.
void BM_ManyWriters(benchmark::State& state) {
    const int writers = static_cast<int>(state.range(0));
    const int saves = static_cast<int>(state.range(1)) * 3 / 4;
    const auto name = [](int writer, int entry) {
        return "W" + std::to_string(writer) + " E" + std::to_string(entry);
    };
    std::int64_t lost = 0;
    std::int64_t failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pavona-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary directory");
        }
        const std::string path = SettingsPath(pattern);
        state.ResumeTiming();
        std::vector<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                int status = 0;
                try {
                    for (int e = 0; e < saves; ++e) {
                        ProfileFile(path).WriteString(kStoreSection, name(w, e), "1650");
                        if (e % 3 == 2) {
                            RemoveEntryLine(path, name(w, e - 1));
                        }
                    }
                } catch (...) {
                    status = 1;
                }
                ::_exit(status);
            }
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        state.PauseTiming();
        const auto keys = ProfileFile(path).ReadSection(kStoreSection);
        const std::set<std::string> present(keys.begin(), keys.end());
        for (int w = 0; w < writers; ++w) {
            for (int e = 0; e < saves; ++e) {
                const bool kept = e % 3 != 1 || e + 1 == saves;
                lost += present.count(name(w, e)) != (kept ? 1u : 0u);
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
        state.ResumeTiming();
    }
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_ManyWriters)->Args({32, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
