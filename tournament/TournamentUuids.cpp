/*
 * Finds the UUID for a tournament's report and remembers it in a tab-separated text file.
 * ChooseTournamentUuid only reads: it compares the key KeyOf makes from the tournament with the
 * entries Load returns. The caller has to pass the UUID to RememberTournamentUuid for a later
 * choice to find it. That function rewrites the whole store and puts the entry at its end, which
 * is why the search runs backwards. UuidReason and UuidMessage word the outcome for the user.
 */
#include "tournament/TournamentUuids.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/Errors.h"
#include "base/Files.h"
#include "tournament/DsbReport.h"

namespace pavona::tournament {

namespace {

// One line per tournament: UUID, file, start date, place, name, the day remembered; tab-separated.
struct Entry {
    std::string uuid;
    std::string path;
    std::string start;
    std::string place;
    std::string name;
    std::string day;
};

// Keeps a text within its field: a tab or line break in it would split the entry when Load reads
// it back.
std::string Field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Leaves uuid and day empty; RememberTournamentUuid fills them.
Entry KeyOf(const TrfFile& file) {
    Entry e;
    std::error_code error;
    // Made absolute and canonical, so that the same file is recognised from whichever directory it
    // is named. If the canonical form can't be found, the name as given has to do.
    const std::filesystem::path path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file.fileName), error);
    e.path = error ? file.fileName : path.string();
    // What PlayedDates returns comes before the start day in the header. With neither, start stays
    // empty and can't match.
    const auto dates = PlayedDates(file);
    e.start = dates ? IsoDate(dates->first) : file.startDay ? IsoDate(*file.startDay) : "";
    e.place = file.place;
    e.name = file.name;
    return e;
}

std::vector<Entry> Load(const std::filesystem::path& store) {
    std::vector<Entry> entries;
    struct stat status {};
    const auto text = base::ReadIfAny(store.string(), &status);
    if (!text) {
        return entries;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const std::string_view line(text->data() + start, end - start);
        std::vector<std::string> fields;
        std::size_t from = 0;
        // Keeps empty fields, so an entry without a place still has six.
        while (true) {
            const std::size_t tab = line.find('\t', from);
            fields.emplace_back(
                line.substr(from, tab == std::string_view::npos ? tab : tab - from));
            if (tab == std::string_view::npos) {
                break;
            }
            from = tab + 1;
        }
        // A line skipped here is gone after the next RememberTournamentUuid, which writes back
        // only what Load returned.
        if (fields.size() == 6 && IsUuid(fields[0])) {  // anything else is no entry of ours
            entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
        }
        start = end + 1;
    }
    return entries;
}

std::string Today() {
    // The day in UTC, which near midnight can differ from the local date.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day d{today};
    return IsoDate({static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
                    static_cast<int>(static_cast<unsigned>(d.day()))});
}

// A day that can't be read is shown as it stands in the store.
std::string GermanIso(const std::string& iso) {
    const auto d = ParseDate(iso);
    return d ? GermanDate(*d) : iso;
}

}  // namespace

std::filesystem::path DefaultUuidStore() {
    return base::DataDirectory() / "turnier-uuids.tsv";
}

UuidChoice ChooseTournamentUuid(const std::filesystem::path& store, const TrfFile& file,
                                std::string_view given) {
    UuidChoice choice;
    if (!given.empty()) {
        if (!IsUuid(given)) {
            throw Error("Die Turnier-UUID " + base::Quoted(given) +
                        " hat nicht die Form einer UUID (8-4-4-4-12 Hexadezimalziffern)");
        }
        choice.uuid = std::string(given);
        choice.origin = UuidOrigin::Given;
        return choice;
    }
    if (file.report && !file.report->tournamentUuid.empty()) {
        choice.uuid = file.report->tournamentUuid;
        choice.origin = UuidOrigin::Report;
        return choice;
    }
    const Entry key = KeyOf(file);
    const std::vector<Entry> entries = Load(store);
    // The latest entry that fits: the same file with the same start or name (a file name used
    // again for the next tournament is another tournament), else the same start and place.
    for (int pass = 0; pass < 2; ++pass) {
        // Goes from the newest entry to the oldest. The first pass is finished before the second
        // begins, so an old entry for the same file beats a newer one that only shares start and
        // place. Empty keys don't match, as two unknown places are not the same place.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const bool fits = pass == 0 ? !key.path.empty() && it->path == key.path &&
                                              ((!key.start.empty() && it->start == key.start) ||
                                               (!key.name.empty() && it->name == key.name))
                                        : !key.start.empty() && !key.place.empty() &&
                                              it->start == key.start && it->place == key.place;
            if (fits) {
                choice.uuid = it->uuid;
                choice.origin = UuidOrigin::Remembered;
                choice.rememberedOn = it->day;
                choice.how = pass == 0 ? "gleiche Datei" : "gleicher Beginn und Ort";
                return choice;
            }
        }
    }
    // The origin keeps its initial value New.
    choice.uuid = NewUuid();
    return choice;
}

void RememberTournamentUuid(const std::filesystem::path& store, const TrfFile& file,
                            const std::string& uuid) {
    std::vector<Entry> entries = Load(store);
    Entry entry = KeyOf(file);
    entry.uuid = uuid;
    entry.day = Today();
    std::string text;
    for (const Entry& e : entries) {
        // The old entry is dropped and the new one goes to the end with the day of the first, so
        // writing a corrected report does not change the day shown to the user.
        if (e.uuid == uuid) {
            entry.day = e.day;  // first remembered
            continue;
        }
        text += e.uuid + '\t' + e.path + '\t' + e.start + '\t' + e.place + '\t' + e.name + '\t' +
                e.day + '\n';
    }
    text += entry.uuid + '\t' + Field(entry.path) + '\t' + entry.start + '\t' + Field(entry.place) +
            '\t' + Field(entry.name) + '\t' + entry.day + '\n';
    // A failure here is not examined; without the directory the write below fails and reports it.
    std::error_code error;
    std::filesystem::create_directories(store.parent_path(), error);
    base::ReplaceFile(store.string(), text, {});
}

std::string UuidReason(const UuidChoice& choice) {
    switch (choice.origin) {
        case UuidOrigin::Given:
            return "mit --turnier-uuid gegeben";
        case UuidOrigin::Report:
            return "aus der eingelesenen Turniermeldung";
        case UuidOrigin::Remembered:
            return "wie in der Meldung vom " + GermanIso(choice.rememberedOn) + " (" + choice.how +
                   ")";
        case UuidOrigin::New:
            break;
    }
    return "neu vergeben: für dieses Turnier wurde noch keine Meldung geschrieben";
}

std::string UuidMessage(const UuidChoice& choice) {
    return "Turnier-UUID " + choice.uuid + " " + UuidReason(choice);
}

}  // namespace pavona::tournament
