#pragma once
// A player's card: where his rating starts and the tournaments after it, chained in the
// federation's order. Each tournament is evaluated as a whole under the rule set of its last
// day, with the player's rating and index as the preceding evaluation left them; the one-time
// lift of 2026 is a row of its own where a rating from before it meets the rules that lift.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/RuleSet.h"
#include "engine/Tournament.h"

namespace pavona::card {

// A game of a player without a rating yet, carried to his later tournaments.
struct CarriedGame {
    int opponentRating = 0;
    double points = 0;
    Date playedBy;              // the last day of the tournament it was played in
    bool earlierScale = false;  // the opponent's rating is from before the 2026 lift
};

// Where the chain starts: the player's DWZ and index as a list (or the user) gives them, or
// none for a player without a rating.
struct Start {
    std::optional<int> dwz;
    std::optional<int> index;
    // The DWZ is the player's FIDE rating, taken because he has no DWZ: it counts with index 6.
    bool fromFide = false;
    std::optional<int> birthYear;
    // The day of the last evaluation the values stand for (a list's week of last evaluation is
    // the Sunday of that week): events ending on or before it are counted in them already.
    std::optional<Date> lastEvaluation;
    // The date of the list the values come from; a list before July 2026 is of the earlier scale.
    std::optional<Date> listDate;
    std::vector<CarriedGame> leftover;
};

// A game as the user types it: the opponent's rating and the player's points.
struct TypedGame {
    int opponentRating = 0;
    double points = 0;
};

enum class EventState { Auto, Counted, Pending };

struct Event {
    std::string name;
    std::optional<Date> firstDay;
    std::optional<Date> lastDay;
    // Typed events: the player's games. File events: the whole tournament and the player in it.
    std::vector<TypedGame> games;
    std::shared_ptr<const Tournament> tournament;
    int player = -1;
    // The opponents' ratings are from a list before July 2026: lifted too under the rules that
    // lift (the player's own rating gets its lift from the chain).
    bool liftOpponents = false;
    EventState state = EventState::Auto;
    // Submitted late: the card shows every later row before and after it.
    bool late = false;
    std::string source;  // the file, or "Pavona2.ini: name"; empty for typed events
};

// An official value of the player's rating: a list's entry.
struct OfficialValue {
    Date date;
    int dwz = 0;
    std::optional<int> index;
    std::string list;  // "DWZ-Liste vom 01.06.2026"
};

struct Card {
    std::string player;  // "Muster, Max"
    Start start;
    std::vector<Event> events;
    std::vector<OfficialValue> official;
};

enum class RowKind {
    Counted,  // at or before the start's last evaluation (or so marked): not chained
    Event,    // an evaluated event
    Lift,     // the one-time lift of the scale
};

struct Row {
    RowKind kind = RowKind::Event;
    int number = 0;  // the evaluated events counted from 1; 0 for other rows
    int event = -1;  // index into Card::events; -1 for the lift
    Date lastDay;
    std::string name;
    RuleSetId rules = RuleSetId::Wo2026;
    int games = 0;  // the games that counted
    double points = 0;
    std::optional<double> expected;
    std::optional<double> coefficient;  // E or K; none for a new player
    std::optional<int> performance;
    std::optional<int> ratingBefore;
    std::optional<int> indexBefore;
    std::optional<int> ratingAfter;
    std::optional<int> indexAfter;
    std::optional<int> change;  // after - before where both exist
    bool firstRating = false;
    int leftoverAfter = 0;    // games carried on without a first rating
    int leftoverDropped = 0;  // carried games older than two years, dropped before the event
    bool sameDayAsNeighbour = false;  // another event ends on the same day
};

struct ChainResult {
    std::vector<Row> rows;
    std::optional<int> rating;  // after the last row
    std::optional<int> index;
    std::vector<CarriedGame> leftover;
    std::vector<std::string> notices;
};

// The state between two evaluations.
struct State {
    std::optional<int> rating;
    int index = 0;
    std::optional<int> birthYear;
    bool earlierScale = false;  // the rating (and the carried games) are from before the lift
    std::vector<CarriedGame> leftover;
};

// The chain's state at its start. Throws Error for a start that cannot be: an index without
// a DWZ, a DWZ without an index (unless from FIDE), values out of range.
State StartState(const Start& start);

// Whether the event is counted in the start already (Auto: ends on or before its last
// evaluation).
bool IsCounted(const Start& start, const Event& event);

// The events' indices in the federation's order: by the last day, equal days by the first
// day and then the name (the federation sorts those by a code files do not carry). Throws
// Error for an event without a last day.
std::vector<int> FederationOrder(const std::vector<Event>& events);

// One event evaluated from a state: the rows it makes (a lift row, then its own) appended,
// the state moved on. Throws the engine's errors and Error for a file event whose player is
// not in its tournament.
void Step(State& state, const Event& event, int eventIndex, std::vector<Row>& rows);

// The whole card in the federation's order.
ChainResult EvaluateChain(const Card& card);

// The chain's value on a day: the rating after the last evaluated row that ended on or
// before it (the start's where none did); none before the start's list.
std::optional<int> ValueOn(const Card& card, const ChainResult& chain, const Date& day);

// Days as yyyymmdd, for comparing.
int DayNumber(const Date& d);
// The Sunday of an ISO week given as yyyyww (202611).
std::optional<Date> SundayOfWeek(int yearWeek);

}  // namespace pavona::card
