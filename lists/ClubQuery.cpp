// The club's list read from the database: its snapshots, its codes, each snapshot's members.

#include <algorithm>
#include <cctype>
#include <set>

#include "base/Errors.h"
#include "base/Text.h"
#include "lists/Club.h"

namespace pavona::lists {

namespace {

using base::Quoted;

// Exactly five letters or digits with at least one digit. The digit is what separates a code from
// a five-letter club name: "C0327" is a code, "Mainz" goes on to ByName. The casts to unsigned
// char are needed because isalnum and isdigit are undefined for negative values, which bytes of
// UTF-8 text can be.
bool IsClubCode(std::string_view text) {
    return text.size() == 5 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }) &&
           std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Joins the dates in the order given. LoadClubList sorts first, so its messages name them oldest
// first.
std::string Dates(const std::vector<ListInfo>& snapshots) {
    std::string dates;
    for (const ListInfo& s : snapshots) {
        dates += (dates.empty() ? "" : ", ") + GermanDate(s.listDate);
    }
    return dates;
}

struct Resolved {
    std::vector<std::string> codes;
    std::string name;
};

// A club whose folded name equals the folded input wins over clubs that merely contain it: "SK
// Nord" picks that club although "SK Nord Jugend" is listed too. Several codes under one folded
// name are taken together, while different names are refused as ambiguous.
Resolved ByName(const std::string& name, const std::vector<ClubEntry>& clubs,
                const std::string& listDate) {
    if (clubs.empty()) {
        throw Error("Ohne eingelesene Vereinsliste ist " + Quoted(name) +
                    " kein Verein: bitte die Vereinsnummer (ZPS) angeben oder die Vereinsliste "
                    "einlesen");
    }
    const std::string folded = base::NormalisedName(name);
    std::vector<const ClubEntry*> exact;
    std::vector<const ClubEntry*> holding;
    for (const ClubEntry& c : clubs) {
        const std::string f = base::NormalisedName(c.name);
        if (f == folded) {
            exact.push_back(&c);
        } else if (!folded.empty() && f.find(folded) != std::string::npos) {
            holding.push_back(&c);
        }
    }
    const auto& found = exact.empty() ? holding : exact;
    // Counts different names, not entries, so one club listed under two codes is no ambiguity.
    // More than one name can arise only from the partial matches, as exact ones share their folded
    // name.
    std::set<std::string> names;
    for (const ClubEntry* c : found) {
        names.insert(base::NormalisedName(c->name));
    }
    if (found.empty()) {
        throw Error("Kein Verein " + Quoted(name) + " in der Vereinsliste (zur DWZ-Liste vom " +
                    GermanDate(listDate) + ")");
    }
    if (names.size() > 1) {
        std::string list;
        for (std::size_t i = 0; i < found.size() && i < 8; ++i) {
            list += (i == 0 ? "" : ", ") + found[i]->name + " (" + found[i]->code + ")";
        }
        throw Error("Der Name " + Quoted(name) + " passt auf " + std::to_string(found.size()) +
                    " Vereine: " + list + (found.size() > 8 ? ", …" : "") +
                    "; bitte genauer oder mit der Vereinsnummer (ZPS)");
    }
    Resolved r;
    r.name = found.front()->name;
    for (const ClubEntry* c : found) {
        r.codes.push_back(c->code);
    }
    return r;
}

}  // namespace

// Gathers the DWZ snapshots up to the requested date, turns the arguments into club codes, reads
// the codes' members from each snapshot and leaves the comparison to MakeClubList. Afterwards it
// looks up where the leavers are now.
ClubList LoadClubList(Database& db, const ClubRequest& request) {
    std::vector<ListInfo> snapshots;
    for (const ListInfo& s : db.Snapshots()) {
        if (s.key == "dwz") {
            snapshots.push_back(s);
        }
    }
    if (snapshots.empty()) {
        throw Error("Keine DWZ-Liste eingelesen (pavona-liste import LV-0-csv.zip)");
    }
    std::sort(snapshots.begin(), snapshots.end(),
              [](const ListInfo& a, const ListInfo& b) { return a.listDate < b.listDate; });
    if (!request.listDate.empty()) {
        const auto chosen =
            std::find_if(snapshots.begin(), snapshots.end(),
                         [&](const ListInfo& s) { return s.listDate == request.listDate; });
        if (chosen == snapshots.end()) {
            throw Error("Keine DWZ-Liste vom " + GermanDate(request.listDate) +
                        "; eingelesen sind die vom " + Dates(snapshots));
        }
        // Later snapshots are cut off, so back() is from here on the snapshot shown, whether or
        // not a date was requested.
        snapshots.erase(chosen + 1, snapshots.end());
    }
    // Must come before Clubs: Use also selects the club list that goes with this snapshot's date.
    db.Use(snapshots.back());
    const std::vector<ClubEntry> clubs = db.Clubs();

    Resolved club;
    std::string words;
    // Words that are no codes are joined with blanks into one name, so "SK Nord" typed as two
    // arguments is searched as a whole.
    for (const std::string& argument : request.clubs) {
        if (IsClubCode(argument)) {
            club.codes.push_back(Upper(argument));
        } else {
            words += (words.empty() ? "" : " ") + argument;
        }
    }
    if (!words.empty()) {
        Resolved byName = ByName(words, clubs, snapshots.back().listDate);
        club.name = byName.name;
        club.codes.insert(club.codes.end(), byName.codes.begin(), byName.codes.end());
    }
    // unique drops only neighbours, hence the sort. A code given both by number and through its
    // name would otherwise have its members read twice.
    std::sort(club.codes.begin(), club.codes.end());
    club.codes.erase(std::unique(club.codes.begin(), club.codes.end()), club.codes.end());

    std::vector<ClubSnapshot> held;
    std::set<std::string> seen;  // codes with members in some snapshot
    for (const ListInfo& snapshot : snapshots) {
        db.Use(snapshot);
        ClubSnapshot s;
        s.listDate = snapshot.listDate;
        for (const std::string& code : club.codes) {
            for (Player& row : db.ClubMemberships(code)) {
                seen.insert(code);
                s.entries.push_back(std::move(row));
            }
        }
        held.push_back(std::move(s));
    }
    // A code is accepted if the club list has it or if a snapshot has members under it, so a club
    // missing from the list can still be shown.
    for (const std::string& code : club.codes) {
        const bool listed = std::any_of(clubs.begin(), clubs.end(),
                                        [&](const ClubEntry& c) { return c.code == code; });
        if (!listed && !seen.contains(code)) {
            throw Error("Kein Verein mit der Nummer " + Quoted(code) + ": " +
                        (clubs.empty() ? "" : "weder in der Vereinsliste noch ") +
                        "in den DWZ-Listen vom " + Dates(snapshots));
        }
    }
    if (club.name.empty()) {
        for (const std::string& code : club.codes) {
            const auto it = std::find_if(clubs.begin(), clubs.end(),
                                         [&](const ClubEntry& c) { return c.code == code; });
            if (it != clubs.end() && !it->name.empty()) {
                club.name = it->name;
                break;
            }
        }
    }
    ClubList list = MakeClubList(club.codes, club.name, std::move(held), request.passive);
    // Where the leavers went: by the person's ID in the snapshot shown.
    db.Use(snapshots.back());
    // Adds one text per leaver, so leaversNow keeps the order of leavers. The text stays empty
    // where the leaver has no person ID, as nothing can be looked up then.
    for (const Player& leaver : list.leavers) {
        std::string now;
        if (!leaver.personId.empty()) {
            for (const Player& p : db.Lookup(leaver.personId)) {
                for (const Membership& m : p.memberships) {
                    now += (now.empty() ? "" : ", ") + ClubText(m);
                }
            }
            if (now.empty()) {
                now = "in keinem Verein der Liste";
            }
        }
        list.leaversNow.push_back(std::move(now));
    }
    return list;
}

}  // namespace pavona::lists
