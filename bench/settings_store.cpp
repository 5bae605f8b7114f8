// A store of 1000 entries, each with 30 opponents: listing, loading one, deleting one and saving
// one, each through the file as the store window does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"

namespace {

using namespace pavona::settings;

constexpr int kEntries = 1000;

std::string EntryName(int i) {
    return "Turnier Nummer " + std::to_string(i);
}

class Store {
  public:
    Store() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pavona-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary directory");
        }
        dir_ = pattern;
        path_ = SettingsPath(dir_);
        std::array<std::string, 30> opponents;
        for (int i = 0; i < 30; ++i) {
            opponents[i] = std::to_string(1500 + 17 * i);
        }
        const std::string entry = BuildEntry("1650", opponents, {1975, 3, 15, 10});
        std::string text =
            "[Version 1.71]\r\nLifes=12\r\nCalcs=1834\r\nHints=1\r\n[Position]\r\nLeft=120\r\n"
            "Top=124\r\n[GebDat]\r\nJahr=1975\r\nMonat=3\r\nTag=15\r\nTIndex=10\r\n[Daten]\r\n";
        for (int i = 0; i < kEntries; ++i) {
            text += EntryName(i) + "=" + entry + "\r\n";
        }
        original_ = text;
        Restore();
    }
    ~Store() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Restore() const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << original_; }
    const std::string& Path() const { return path_; }
    std::size_t Bytes() const { return original_.size(); }

  private:
    std::string dir_;
    std::string path_;
    std::string original_;
};

void BM_ListStore(benchmark::State& state) {
    const Store store;
    for (auto _ : state) {
        auto names = ProfileFile(store.Path()).ReadSection(kStoreSection);
        benchmark::DoNotOptimize(names);
    }
    state.counters["file_kB"] = static_cast<double>(store.Bytes()) / 1000.0;
}
BENCHMARK(BM_ListStore)->Unit(benchmark::kMillisecond);

void BM_LoadLastEntry(benchmark::State& state) {
    const Store store;
    for (auto _ : state) {
        const std::string value =
            ProfileFile(store.Path()).ReadString(kStoreSection, EntryName(kEntries - 1), "");
        auto contents = ReadEntry(value);
        benchmark::DoNotOptimize(contents);
    }
}
BENCHMARK(BM_LoadLastEntry)->Unit(benchmark::kMillisecond);

void BM_DeleteEntry(benchmark::State& state) {
    const Store store;
    for (auto _ : state) {
        RemoveEntryLine(store.Path(), EntryName(kEntries / 2));
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEntry)->Unit(benchmark::kMillisecond);

void BM_SaveNewEntry(benchmark::State& state) {
    const Store store;
    for (auto _ : state) {
        ProfileFile(store.Path()).WriteString(kStoreSection, "Neu", "2500 102020110");
        state.PauseTiming();
        store.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveNewEntry)->Unit(benchmark::kMillisecond);

}  // namespace
