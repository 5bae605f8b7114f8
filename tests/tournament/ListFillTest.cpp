// The list filling through its junction, on a list of its own: what is taken and marked, the
// notices, the refusal of a database that cannot be read, and nothing without lists.
#include "tournament/ListFill.h"

#include <gtest/gtest.h>

#include <map>

#include "base/Errors.h"

namespace pavona::tournament {
namespace {

// A list that knows players by name.
class FakeLists final : public RatingLists {
  public:
    // Names missing here get a default ListLookup from Find, which the filling reports as not
    // found.
    std::map<std::string, ListLookup> players;
    ChosenList chosen{"01.06.2026", "spieler.csv", false};
    std::filesystem::path file = "w.sqlite";

    const std::filesystem::path& path() const override { return file; }
    // Both arguments are ignored, so the choice of list never depends on the tournament; a test
    // steers it through chosen alone.
    std::optional<ChosenList> Choose(std::string_view, std::string_view) override { return chosen; }
    ListLookup Find(const WantedPlayer& wanted) const override {
        const auto it = players.find(wanted.name);
        return it == players.end() ? ListLookup{} : it->second;
    }
    // The wording is the fake's own, which lets a test see that the filling passes on number and
    // name unchanged: 1 and "Lindner, Jonas" give "später: 1 Lindner, Jonas".
    std::string LaterListNotice(
        const std::vector<std::pair<int, std::string>>& later) const override {
        std::string text = "später:";
        for (const auto& [number, name] : later) {
            text += " " + std::to_string(number) + " " + name;
        }
        return text;
    }
};

AssembledTournament ThreePlayers() {
    AssembledTournament a;
    for (const char* name : {"Lindner, Jonas", "Wagner, Erich", "Roth, Eva"}) {
        TournamentPlayer p;
        // Taken before the push, so the size is still 0 for the first player and the numbers run
        // 1, 2, 3.
        p.startNumber = static_cast<int>(a.tournament.players.size()) + 1;
        p.name = name;
        a.tournament.players.push_back(p);
        // Sources run parallel to the players: the entry at an index tells where that player's
        // values came from, so each player needs one.
        a.sources.emplace_back();
    }
    return a;
}

// The lambda holds a copy of the lists and hands out a new copy at each call. Changes made to the
// lists afterwards don't reach it, so a test must set them up before calling this.
ListOpener Opening(const FakeLists& lists) {
    return [lists](const std::filesystem::path&, ListKind) {
        return std::make_unique<FakeLists>(lists);
    };
}

TEST(ListFill, TakesWhatThePlayersLackAndNamesTheRest) {
    FakeLists lists;
    ListLookup found;
    found.outcome = ListLookup::Outcome::Found;
    found.entry.dwz = 2268;
    found.entry.index = 41;
    found.entry.birthYear = 1990;
    found.mayHoldTournament = true;
    lists.players["Lindner, Jonas"] = found;
    ListLookup twice;
    twice.outcome = ListLookup::Outcome::Ambiguous;
    twice.matchedBy = "durch Name und Geburtsjahr";
    twice.candidates = {"C0327-1044", "C0327-1045"};
    lists.players["Roth, Eva"] = twice;
    const TrfFile trf;

    // The flag on the chosen list changes only the notices; the values taken and their marks are
    // the same in both passes.
    for (const bool notBefore : {false, true}) {
        SCOPED_TRACE(notBefore);
        lists.chosen.notBefore = notBefore;
        // Built anew for each pass, since the filling writes into it and a second pass would
        // otherwise start with the values already there.
        AssembledTournament a = ThreePlayers();
        const ListFill fill = FillFromLists(Opening(lists), {}, RuleSetId::Wo2026, trf, a);
        // Only Lindner counts. Wagner is in no entry of the fake, and Roth has two candidates, so
        // neither is filled and each gets a notice instead.
        EXPECT_EQ(fill.players, 1);
        EXPECT_EQ(fill.list, "DWZ-Liste vom 01.06.2026 (spieler.csv)");
        const TournamentPlayer& lindner = a.tournament.players[0];
        EXPECT_EQ(lindner.dwz, 2268);
        EXPECT_EQ(lindner.index, 41);
        EXPECT_EQ(lindner.birthYear, 1990);
        EXPECT_EQ(a.sources[0].dwz, ValueSource::List);
        EXPECT_EQ(a.sources[0].index, ValueSource::List);
        EXPECT_EQ(a.sources[0].birthYear, ValueSource::List);
        std::vector<std::string> notices = {
            "Nicht in der DWZ-Liste gefunden (1 Spieler): Nr. 2 Wagner, Erich",
            "In der DWZ-Liste nicht eindeutig, daher nichts übernommen: Nr. 3 Roth, Eva (durch "
            "Name und "
            "Geburtsjahr 2 Einträge: C0327-1044, C0327-1045)"};
        // The notice on the later list stands ahead of those on missing and ambiguous players.
        if (notBefore) {
            notices.insert(notices.begin(), "später: 1 Lindner, Jonas");
        }
        EXPECT_EQ(fill.notices, notices);
    }
}

TEST(ListFill, WithoutListsNothingAndAnUnreadableDatabaseRefused) {
    AssembledTournament a = ThreePlayers();
    // An empty opener means no lists, even though a database path is given: no player is filled,
    // no notice is made and the rating stays unset.
    const ListFill none = FillFromLists({}, "w.sqlite", RuleSetId::Wo2026, TrfFile{}, a);
    EXPECT_EQ(none.players, 0);
    EXPECT_TRUE(none.notices.empty());
    EXPECT_FALSE(a.tournament.players[0].dwz);

    // Throws the same text whatever the path, so the hint at the end of the second expected
    // message can only come from the filling itself.
    const ListOpener broken = [](const std::filesystem::path&,
                                 ListKind) -> std::unique_ptr<RatingLists> {
        throw Error("„w.sqlite“ ist keine Datenbank der Wertungslisten");
    };
    // Where the user named no database, the message says how to go without.
    const struct {
        std::filesystem::path path;
        std::string message;
    } cases[] = {{"w.sqlite", "„w.sqlite“ ist keine Datenbank der Wertungslisten"},
                 {"",
                  "„w.sqlite“ ist keine Datenbank der Wertungslisten (ohne die Wertungslisten: "
                  "--ohne-liste)"}};
    for (const auto& c : cases) {
        try {
            FillFromLists(broken, c.path, RuleSetId::Wo2026, TrfFile{}, a);
            ADD_FAILURE() << "no refusal";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace pavona::tournament
