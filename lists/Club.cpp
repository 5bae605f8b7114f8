/*
 * Compares a club's snapshots person by person and turns the result into a ranked list and its
 * display texts. MakeClubList sorts the snapshots by date, indexes each by PersonKey, and draws
 * the history, the ranked members with their change and the leavers from those maps. The maps
 * point into the snapshots' entries, so sorting has to come first and the entries must stay put
 * until the rows are copied out. The text functions share no state and only format finished
 * values.
 */
#include "lists/Club.h"

#include <algorithm>
#include <unordered_map>

#include "base/Text.h"

namespace pavona::lists {

namespace {

// The person behind a membership row, the same across snapshots.
std::string PersonKey(const Player& p) {
    // The prefixes keep the three kinds of number apart, so that an equal number of another kind
    // is no match.
    if (!p.personId.empty()) {
        return "P" + p.personId;
    }
    if (!p.federationId.empty()) {
        return "F" + p.federationId;
    }
    // Leading zeros go, so "0042" and "42" in club C0505 both give "CC0505-42"; a number of zeros
    // alone leaves nothing after the dash.
    const std::size_t digits = p.membership.find_first_not_of('0');
    return "C" + p.clubCode + "-" +
           (digits == std::string::npos ? std::string() : p.membership.substr(digits));
}

using Held = std::unordered_map<std::string, const Player*>;

// One row per person: of two memberships within the club's codes the active one.
Held People(const ClubSnapshot& snapshot) {
    Held held;
    held.reserve(snapshot.entries.size());
    for (const Player& p : snapshot.entries) {
        auto [it, added] = held.try_emplace(PersonKey(p), &p);
        // Of two active or two passive rows the first in the snapshot stays.
        if (!added && p.active && !it->second->active) {
            it->second = &p;
        }
    }
    return held;
}

// Highest first, a value before none.
int CompareDescending(const std::optional<int>& a, const std::optional<int>& b) {
    if (a.has_value() != b.has_value()) {
        return a.has_value() ? -1 : 1;
    }
    if (!a || *a == *b) {
        return 0;
    }
    return *a > *b ? -1 : 1;
}

struct Sorted {
    const Player* entry;
    std::string folded;
    std::string key;
};

// The order goes down to the id because the rows come from an unordered map, whose own order must
// not decide a rank. A passive member with 2100 still stands after an active one with 1200.
bool Before(const Sorted& a, const Sorted& b) {
    if (a.entry->active != b.entry->active) {
        return a.entry->active;
    }
    if (const int c = CompareDescending(a.entry->dwz, b.entry->dwz); c != 0) {
        return c < 0;
    }
    if (const int c = CompareDescending(a.entry->elo, b.entry->elo); c != 0) {
        return c < 0;
    }
    if (a.folded != b.folded) {
        return a.folded < b.folded;
    }
    if (a.entry->name != b.entry->name) {
        return a.entry->name < b.entry->name;
    }
    return a.entry->id < b.entry->id;
}

}  // namespace

ClubList MakeClubList(std::vector<std::string> codes, std::string name,
                      std::vector<ClubSnapshot> snapshots, bool passive) {
    std::stable_sort(
        snapshots.begin(), snapshots.end(),
        [](const ClubSnapshot& a, const ClubSnapshot& b) { return a.listDate < b.listDate; });
    ClubList list;
    list.codes = std::move(codes);
    list.name = std::move(name);
    list.passiveShown = passive;
    // Without a snapshot there is no last one: size() - 1 below would wrap round.
    if (snapshots.empty()) {
        return list;
    }
    const auto shown = [passive](const Player& p) { return p.active || passive; };

    std::vector<Held> held;
    held.reserve(snapshots.size());
    for (const ClubSnapshot& s : snapshots) {
        held.push_back(People(s));
        ClubHistoryPoint point;
        point.listDate = s.listDate;
        long sum = 0;
        // Counts persons, not rows: someone with two memberships within the codes adds one member
        // and at most one rating.
        for (const auto& [key, p] : held.back()) {
            if (!shown(*p)) {
                continue;
            }
            ++point.members;
            if (p->dwz) {
                ++point.rated;
                sum += *p->dwz;
            }
        }
        if (point.rated > 0) {
            point.averageDwz = static_cast<double>(sum) / point.rated;
        }
        list.history.push_back(std::move(point));
    }
    const std::size_t last = snapshots.size() - 1;
    list.listDate = snapshots[last].listDate;
    if (last > 0) {
        list.previousDate = snapshots[last - 1].listDate;
    }

    std::vector<Sorted> order;
    for (const auto& [key, p] : held[last]) {
        if (shown(*p)) {
            order.push_back({p, base::NormalisedName(p->name), key});
        }
    }
    std::sort(order.begin(), order.end(), Before);
    list.members.reserve(order.size());
    for (const Sorted& s : order) {
        ClubMember m;
        m.rank = static_cast<int>(list.members.size()) + 1;
        m.entry = *s.entry;
        // One slot per snapshot, aligned with list.history. It is filled from passive rows as
        // well, even when these are not shown.
        m.history.resize(snapshots.size());
        for (std::size_t i = 0; i <= last; ++i) {
            if (const auto it = held[i].find(s.key); it != held[i].end()) {
                m.history[i] = it->second->dwz;
            }
        }
        if (last > 0) {
            m.change = ClubChange::New;
            // Goes back from last - 1 to 0 and stops at the nearest snapshot that held the person:
            // with three snapshots, one who is missing in the second is compared with the first.
            // If none held him, New stays.
            for (std::size_t i = last; i-- > 0;) {
                const auto it = held[i].find(s.key);
                if (it == held[i].end()) {
                    continue;
                }
                const Player& before = *it->second;
                m.previousDate = snapshots[i].listDate;
                // 1802 now and 1790 before give a difference of 12. Without a DWZ now the change
                // is None, even if there was one before.
                if (m.entry.dwz && before.dwz) {
                    m.change = ClubChange::Difference;
                    m.difference = *m.entry.dwz - *before.dwz;
                } else if (m.entry.dwz) {
                    m.change = ClubChange::FirstRating;
                } else {
                    m.change = ClubChange::None;
                }
                break;
            }
        }
        list.members.push_back(std::move(m));
    }

    if (last > 0) {
        std::vector<Sorted> left;
        for (const auto& [key, p] : held[last - 1]) {
            // The filter looks at the earlier row, while contains sees all persons of the latest
            // snapshot: a member who has turned passive is no leaver, though the list may hide
            // him.
            if (shown(*p) && !held[last].contains(key)) {
                left.push_back({p, base::NormalisedName(p->name), key});
            }
        }
        std::sort(left.begin(), left.end(), [](const Sorted& a, const Sorted& b) {
            return a.folded != b.folded ? a.folded < b.folded : a.entry->name < b.entry->name;
        });
        for (const Sorted& s : left) {
            list.leavers.push_back(*s.entry);
        }
    }
    return list;
}

std::string ChangeText(const ClubMember& member) {
    switch (member.change) {
        case ClubChange::None:
            return "";
        case ClubChange::New:
            return "neu";
        case ClubChange::FirstRating:
            return "erste DWZ";
        case ClubChange::Difference:
            break;
    }
    if (member.difference == 0) {
        return "±0";
    }
    // to_string writes the minus itself, so only a rise needs a sign.
    return (member.difference > 0 ? "+" : "") + std::to_string(member.difference);
}

std::string EvaluationText(const Player& entry) {
    if (entry.lastEvaluationWeek) {
        // 202605 gives week 5 and year 2026, shown as "05/2026".
        const int week = *entry.lastEvaluationWeek % 100;
        const int year = *entry.lastEvaluationWeek / 100;
        return (week < 10 ? "0" : "") + std::to_string(week) + "/" + std::to_string(year);
    }
    return entry.lastEvaluation;
}

std::string RatingText(const Player& entry) {
    if (!entry.dwz) {
        return "";
    }
    return std::to_string(*entry.dwz) + (entry.index ? "-" + std::to_string(*entry.index) : "");
}

std::string ClubText(const Membership& membership) {
    return membership.club.empty() ? membership.clubCode
                                   : membership.club + " (" + membership.clubCode + ")";
}

std::string ClubTitle(const ClubList& list) {
    std::string codes;
    for (const std::string& code : list.codes) {
        codes += (codes.empty() ? "" : ", ") + code;
    }
    return list.name.empty() ? codes : list.name + " (" + codes + ")";
}

}  // namespace pavona::lists
