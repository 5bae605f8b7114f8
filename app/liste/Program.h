#pragma once
// pavona-liste: the rating lists on the command line: import, search, show, status.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/liste/Verein.h"
#include "lists/Database.h"

namespace pavona::liste {

struct Options {
    std::string command;  // "import", "suche", "zeige", "status", "entferne", "verein"
    std::vector<std::string> arguments;
    std::string databasePath;  // empty: the default
    std::size_t limit = 20;
    std::string listDate;  // import --stand: "2026-06-15" for a list that carries no date
    bool force = false;    // import --erzwingen
    std::string before;    // entferne --vor DATUM, "2026-06-01"
    ClubOptions club;      // verein: --format, -o, --liste-vom, --passive
    bool clubOptionGiven = false;
    bool help = false;
    bool version = false;
};

// Throws UsageError for anything it does not understand.
Options ParseArguments(std::span<const std::string_view> arguments);

std::string HelpText();
std::string VersionText();

// The progress bar of an import: drawn on err from the first second on, at most ten times a
// second: "[#######-------------]  35 %  412.000 Spieler/s  noch 0:03".
class ProgressBar {
  public:
    using Clock = std::chrono::steady_clock;
    explicit ProgressBar(std::ostream& err, std::function<Clock::time_point()> now = Clock::now);
    // The callback for Database::Import.
    bool Update(const lists::Progress& progress);
    // Ends the bar's line, when one was drawn.
    void Finish();

  private:
    std::ostream& err_;
    std::function<Clock::time_point()> now_;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
    std::string phase_;
    bool drawn_ = false;
};

// "1.234.567"
std::string Thousands(std::int64_t value);

// Runs the command; results on out, the progress bar (when terminal is true) on err. Throws
// the program's errors.
void Run(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

// The program: every error caught here, its message on err, exit status 2.
int Main(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
         bool terminal);

}  // namespace pavona::liste
