/*
 * Connects the player search to the lists library's database. OpenRatingLists fixes the database
 * path in a DatabaseLists object, which opens the file only when a query needs it. Results pass
 * through FromList, which turns the library's UTF-8 records into the dialog's ListPlayer. Queries
 * share one read-only connection; an import drops it and writes through its own, so the next query
 * opens the file afresh.
 */
#include "ui/SucheListen.h"

#include <QDate>
#include <QFile>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/Errors.h"
#include "lists/Database.h"
#include "ui/toolkit/Text.h"

namespace {

using pavona::lists::Database;

QString& ChosenPath() {
    static QString path;
    return path;
}

// Goes through the byte encoding Qt uses for file names, so that umlauts in a path name the same
// file for Qt and for the library.
std::filesystem::path FilePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// "DWZ 01.06.2026": which list, and of when.
QString ListDate(const pavona::lists::Player& p) {
    const QString date = ui::FromStd(p.listDate);
    // An ISO date such as "2026-06-01" becomes "01.06.2026"; text that does not parse is shown
    // unchanged rather than lost.
    const QDate parsed = QDate::fromString(date, Qt::ISODate);
    return ui::FromStd(pavona::lists::SourceName(p.source)) + QLatin1Char(' ') +
           (parsed.isValid() ? parsed.toString(QStringLiteral("dd.MM.yyyy")) : date);
}

ListPlayer FromList(const pavona::lists::Player& p) {
    ListPlayer player;
    player.name = ui::FromStd(p.name);
    if (p.source == pavona::lists::RatingSystem::Fide) {
        player.club = ui::FromStd(p.federation);
    } else {
        // A player whose club name is missing still shows the club code.
        player.club = ui::FromStd(p.club.empty() ? p.clubCode : p.club);
    }
    player.dwz = p.dwz;
    player.index = p.index;
    player.elo = p.elo;
    player.birthYear = p.birthYear;
    player.listDate = ListDate(p);
    player.id = ui::FromStd(p.id);
    return player;
}

// The database file, opened once it exists: looking for a list creates none.
class DatabaseLists : public RatingLists {
  public:
    explicit DatabaseLists(std::filesystem::path path) : path_(std::move(path)) {}

    bool HasPlayers() override {
        std::error_code error;
        // With the error_code overload a failed check does not throw; it counts as no file. Once
        // the reader is open the check is skipped.
        if (!db_ && !std::filesystem::exists(path_, error)) {
            return false;
        }
        for (const pavona::lists::ListInfo& list : Reader().Status()) {
            if (list.players > 0 && list.IsPlayers()) {
                return true;
            }
        }
        return false;
    }

    std::vector<ListPlayer> Search(const QString& text, std::size_t limit) override {
        std::vector<ListPlayer> found;
        std::error_code error;
        if (!db_ && !std::filesystem::exists(path_, error)) {
            return found;
        }
        const std::vector<pavona::lists::Player> players = Reader().Search(ui::ToStd(text), limit);
        found.reserve(players.size());
        for (const pavona::lists::Player& p : players) {
            found.push_back(FromList(p));
        }
        return found;
    }

    bool Import(const QString& file,
                const std::function<bool(double, const QString&)>& progress) override {
        bool cancelled = false;
        try {
            // Written through a connection of its own; the reader then opens anew and reads
            // the latest lists.
            db_.reset();
            Database writer(path_, Database::Mode::Create);
            writer.Import(FilePath(file), [&](const pavona::lists::Progress& step) {
                // A named phase means the reading is over and counts as 1.0. Before that, 50 of
                // 200 bytes give 0.25, and an unknown total gives 0.0 instead of a division by
                // zero.
                const double share =
                    !step.phase.empty() ? 1.0
                    : step.bytesTotal > 0
                        ? static_cast<double>(step.bytesRead) / static_cast<double>(step.bytesTotal)
                        : 0.0;
                // Kept outside the try block, because the exception alone does not tell a cancel
                // from a failure.
                cancelled = !progress(share, ui::FromStd(step.phase));
                return !cancelled;
            });
        } catch (const pavona::Error&) {
            if (cancelled) {
                return false;  // the library has rolled back: the previous list stays
            }
            throw;
        }
        return true;
    }

  private:
    // Reading never writes: a shared database on a read-only mount is searched as well.
    Database& Reader() {
        if (!db_) {
            // The returned reference holds only until Import resets the connection.
            db_.emplace(path_, Database::Mode::ReadOnly);
        }
        return *db_;
    }

    std::filesystem::path path_;
    std::optional<Database> db_;
};

}  // namespace

// Affects only lists opened afterwards: a DatabaseLists keeps the path it was made with.
void SetRatingListPath(const QString& path) {
    ChosenPath() = path;
}

QString RatingListPath() {
    if (!ChosenPath().isEmpty()) {
        return ChosenPath();
    }
    return QFile::decodeName(pavona::lists::DefaultDatabasePath().string().c_str());
}

std::unique_ptr<RatingLists> OpenRatingLists() {
    return std::make_unique<DatabaseLists>(FilePath(RatingListPath()));
}
