/*
 * Checks how a wanted player is looked up in imported rating lists. One small DWZ list and one
 * FIDE list go into a fresh database, and a table of cases then asks MatchPlayer for a person in
 * one of the two. The rows are built so that a FIDE ID, a national ID or a name with birth year
 * leads to one person, to two, or to none.
 */
#include "lists/Match.h"

#include <gtest/gtest.h>

#include "tests/lists/ListFiles.h"

namespace pavona::lists {
namespace {

using Outcome = ListMatch::Outcome;

TEST(MatchPlayer, ByFideIdThenNationalIdThenNameWithBirthYear) {
    testing::Scratch scratch;
    Database db(scratch.Path("w.sqlite"));
    // Several rows are near twins on purpose. The Wagner rows differ in club, member number and
    // two status columns but describe one person. The Doppel rows share a FIDE ID but differ in
    // name and year. The Krüger and Krueger names fold to the same text, so only the birth year
    // tells them apart.
    db.Import(scratch.Write(
        "dwz.csv", testing::kDwzHeader1 +
                       "M0101,12,A,\"Lindner,Jonas\",M,D,1994,202605,2268,41,2291,FM,24630000,GER\n"
                       "M0103,16,A,\"Wagner,Erich\",M,D,1956,202603,1871,120,1854,,24630085,GER\n"
                       "M0104,2,P,\"Wagner,Erich\",M,G,1956,202603,1871,120,1854,,24630085,GER\n"
                       "M0102,77,A,\"Krüger,Matthias\",M,D,1979,202605,1984,92,,,,\n"
                       "M0103,205,A,\"Krueger,Matthias\",M,D,1958,202511,1610,140,,,,\n"
                       "M0105,1,A,\"Schmidt,Anna\",W,D,1990,202511,1610,14,,,,\n"
                       "M0106,1,A,\"Schmidt,Anna\",W,D,1990,202511,1402,20,,,,\n"
                       "M0107,9,A,\"Doppel,Dora\",W,D,1980,202511,1500,9,,,4600001,GER\n"
                       "M0108,9,A,\"Doppel,Doris\",W,D,1981,202511,1700,9,,,4600001,GER\n"));
    // The ü is a single Latin-1 byte here, unlike the UTF-8 in the DWZ rows, yet both have to
    // match the same wanted name.
    db.Import(scratch.Write(
        "fide.txt",
        testing::kFideHeader +
            testing::FideLine("24630000", "Lindner, Jonas", "GER", "2291", "20", "1994", "") +
            testing::FideLine("7700", "Kr\xFCger, Matthias", "AUT", "2010", "20", "1979", "i")));
    // wanted holds name, FIDE ID, national ID and birth year, in that order. An unknown FIDE ID
    // falls through to the name, but an ambiguous one does not: "Doppel, Dora" with 1980 would fit
    // one row, and the result still has to be Ambiguous by FideId.
    const struct {
        const char* what;
        RatingSystem source;
        Wanted wanted;
        Outcome outcome;
        MatchedBy by;
        // Empty for the FIDE list as well, whose players must come back without a DWZ.
        std::optional<int> dwz;
    } cases[] = {
        {"FIDE ID, the name spelled otherwise",
         RatingSystem::Dwz,
         {"Lindner, J.", "24630000", "", {}},
         Outcome::Found,
         MatchedBy::FideId,
         2268},
        {"two club rows of one person",
         RatingSystem::Dwz,
         {"Wagner, Erich", "24630085", "", {}},
         Outcome::Found,
         MatchedBy::FideId,
         1871},
        {"an unknown FIDE ID, then the name",
         RatingSystem::Dwz,
         {"Krüger, Matthias", "1", "", 1958},
         Outcome::Found,
         MatchedBy::NameAndBirthYear,
         1610},
        {"national ID, leading zeros aside",
         RatingSystem::Dwz,
         {"K, M", "", "M0103-0205", {}},
         Outcome::Found,
         MatchedBy::NationalId,
         1610},
        {"folded name with year of birth",
         RatingSystem::Dwz,
         {"KRUEGER, matthias", "", "", 1979},
         Outcome::Found,
         MatchedBy::NameAndBirthYear,
         1984},
        {"a name without a year is not enough",
         RatingSystem::Dwz,
         {"Lindner, Jonas", "", "", {}},
         Outcome::NotFound,
         MatchedBy::FideId,
         {}},
        {"another year",
         RatingSystem::Dwz,
         {"Krüger, Matthias", "", "", 1980},
         Outcome::NotFound,
         MatchedBy::NameAndBirthYear,
         {}},
        {"two people of one name and year",
         RatingSystem::Dwz,
         {"Schmidt, Anna", "", "", 1990},
         Outcome::Ambiguous,
         MatchedBy::NameAndBirthYear,
         {}},
        {"two people under one FIDE ID",
         RatingSystem::Dwz,
         {"Doppel, Dora", "4600001", "", 1980},
         Outcome::Ambiguous,
         MatchedBy::FideId,
         {}},
        {"the FIDE list by its ID",
         RatingSystem::Fide,
         {"x", "24630000", "", {}},
         Outcome::Found,
         MatchedBy::FideId,
         {}},
        {"the FIDE list by name, passive too",
         RatingSystem::Fide,
         {"Krüger, Matthias", "", "", 1979},
         Outcome::Found,
         MatchedBy::NameAndBirthYear,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ListMatch match = MatchPlayer(db, c.source, c.wanted);
        EXPECT_EQ(match.outcome, c.outcome);
        // Without a match the way it was searched is left open, so the by values in the NotFound
        // cases have no effect.
        if (c.outcome != Outcome::NotFound) {
            EXPECT_EQ(match.by, c.by);
        }
        if (c.outcome == Outcome::Found) {
            EXPECT_EQ(match.player.source, c.source);
            EXPECT_EQ(match.player.dwz, c.dwz);
        }
        // Both people have to be offered, so that the caller can choose between them.
        if (c.outcome == Outcome::Ambiguous) {
            EXPECT_EQ(match.candidates.size(), 2u);
        }
    }
    // The 20 comes from the SK column of the FIDE line; the row is found although it carries the
    // flag "i".
    EXPECT_EQ(MatchPlayer(db, RatingSystem::Fide, {"x", "7700", "", {}}).player.fideK, 20);
}

}  // namespace
}  // namespace pavona::lists
