#pragma once
// pavona-karte on the command line: a player's tournaments chained, printed as text, CSV or JSON.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/Format.h"

namespace pavona::karte {

// One event as the command line names it.
struct EventArgument {
    enum class Kind { File, Games, Store };
    Kind kind = Kind::File;
    std::string text;         // the file, the games ("1850:1 1920:0,5") or the store entry's name
    std::string playersPath;  // File: its players file
    std::string name;         // Games: --name
    std::optional<Date> firstDay;
    std::optional<Date> lastDay;
    std::optional<double> points;  // Store: --punkte
    card::EventState state = card::EventState::Auto;
    bool late = false;
    bool liftOpponents = false;
};

struct Options {
    std::string player;  // --spieler
    std::optional<int> birthYear;
    std::optional<int> startDwz;
    std::optional<int> startIndex;
    bool startFromFide = false;          // --start-elo
    bool startGiven = false;             // --start or --start-elo: no start from the lists
    std::optional<Date> listDate;        // --stand
    std::optional<Date> lastEvaluation;  // --letzte-auswertung
    std::vector<EventArgument> events;
    std::optional<int> target;  // --ziel
    std::string planned;        // --geplant "1850 1920" or "7x1900"
    std::optional<Date> plannedDay;
    std::string iniPath = "Pavona2.ini";  // --ini
    bool withLists = true;                // --ohne-liste
    std::string databasePath;             // --db; empty: the default one, where there is one
    card::Format format = card::Format::Text;
    std::string outputPath;
    bool help = false;
    bool version = false;
};

// Throws Error with the way to the help for anything it does not understand.
Options ParseArguments(std::span<const std::string_view> arguments);

std::string HelpText();
std::string VersionText();

// The card the options describe: its start (typed or from the lists) and its events; notices
// to the list. Throws the program's errors.
card::Card BuildCard(const Options& options, std::vector<std::string>& notices);

// Builds, evaluates and writes; notices to err.
void Run(const Options& options, std::ostream& out, std::ostream& err);

// The program: every error caught here, its message on err, exit status 2.
int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

// Whether arguments ask for the command line rather than the window: any long option.
bool WantsCommandLine(std::span<const std::string_view> arguments);

}  // namespace pavona::karte
