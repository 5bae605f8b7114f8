#pragma once
// pavona-turnier's start: the command line, and the window created and filled as the program
// does it (the tests start it the same way).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/turnier/TurnierWindow.h"

namespace turnier {

struct StartOptions {
    std::string trf;                       // empty: none
    std::string players;                   // empty: none
    std::string database;                  // the rating lists' database; empty: pavona-liste's
    std::optional<pavona::Date> listDate;  // the lists' snapshot; none: the one that fits
    bool help = false;
    bool version = false;
};

// pavona-turnier [TURNIER.trf] [--spielerdatei SPIELER.csv] [--db DATEI] [--liste-vom DATUM]
// (--players as before); throws pavona::Error with a German message for anything else.
StartOptions ParseStart(const std::vector<std::string>& arguments);
std::string StartHelp();
std::string StartVersion();

// The window with the files of the command line opened; an unreadable file shows its message
// and leaves the window empty, a database given that is none shows its message too.
std::unique_ptr<TurnierWindow> CreateWindow(const StartOptions& options);

}  // namespace turnier
