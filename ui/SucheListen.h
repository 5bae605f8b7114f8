#pragma once
// What the player search needs of the rating lists: the best matches of a name and the import of
// a published list, in the dialog's terms. The lists library's database stands behind it
// (SucheListen.cpp).

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One player as a list gives him; what the list lacks is empty.
struct ListPlayer {
    QString name;
    QString club;  // the club, or for FIDE's list the federation
    std::optional<int> dwz;
    std::optional<int> index;
    std::optional<int> elo;
    std::optional<int> birthYear;
    QString listDate;  // the date of the list he comes from, as shown
    QString id;        // the list's ID: club ID "C0327-1044", or the FIDE ID
};

class RatingLists {
  public:
    virtual ~RatingLists() = default;

    // Whether any list has been imported.
    virtual bool HasPlayers() = 0;
    // The best matches of the typed name, best first, at most `limit`.
    virtual std::vector<ListPlayer> Search(const QString& text, std::size_t limit) = 0;
    // Imports a published list (its ZIP or the file in it). `progress` is told the share done,
    // 0 to 1, and after the reading what is done then ("Index wird aufgebaut …", else empty),
    // and answers false to cancel. A cancelled or failed import leaves the lists as they
    // were. False when cancelled; a failure throws pavona::Error with its German message.
    virtual bool Import(const QString& file,
                        const std::function<bool(double, const QString&)>& progress) = 0;
};

// The database file the search opens; empty (the default) leaves the place to the lists
// library.
void SetRatingListPath(const QString& path);
QString RatingListPath();

// Opens the lists the search uses: the database, created by its first import. Throws
// pavona::Error when the database cannot be read.
std::unique_ptr<RatingLists> OpenRatingLists();
