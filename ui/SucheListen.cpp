#include "ui/SucheListen.h"

#include "engine/Errors.h"

namespace {

QString& ChosenPath() {
    static QString path;
    return path;
}

RatingListsOpener& Opener() {
    static RatingListsOpener opener;
    return opener;
}

// Until the database is built in: no list, and an import says why.
class NoRatingLists : public RatingLists {
  public:
    bool HasPlayers() override { return false; }
    std::vector<ListPlayer> Search(const QString&, std::size_t) override { return {}; }
    bool Import(const QString&, const std::function<bool(double)>&) override {
        throw pavona::Error("Wertungslisten kann dieses Programm noch nicht einlesen.");
    }
};

}  // namespace

void SetRatingListPath(const QString& path) {
    ChosenPath() = path;
}

QString RatingListPath() {
    return ChosenPath();
}

void SetRatingListsOpener(RatingListsOpener opener) {
    Opener() = std::move(opener);
}

std::unique_ptr<RatingLists> OpenRatingLists() {
    if (Opener()) {
        return Opener()();
    }
    return std::make_unique<NoRatingLists>();
}
