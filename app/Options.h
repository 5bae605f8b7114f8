#pragma once
// Pavona2's command line: --help, --version and the directory of the settings file. Plain C++,
// so that --help and --version answer without a display.

#include <optional>
#include <string>
#include <vector>

namespace pavona::app {

// The value of --settings-dir that stands for the user's configuration directory. A menu entry
// cannot expand $HOME, so it names the directory by this word.
inline constexpr const char* kUserConfigDir = "xdg";

struct Options {
    bool help = false;
    bool version = false;
    // As given; none keeps the file in the start directory.
    std::optional<std::string> settingsDir;
    // The rating lists' database the player search uses; none: the lists library's place.
    std::optional<std::string> database;
    // Arguments that are not ours. Before Qt has taken its own (-platform and the like) they
    // may be Qt's; after that they are errors.
    std::vector<std::string> unknown;
};

// Throws pavona::Error for --settings-dir without a directory or --db without a file.
Options ParseOptions(const std::vector<std::string>& args);

// Throws pavona::Error naming the first unknown argument.
void RejectUnknown(const Options& options);
// The same before Qt has seen the arguments, so that no display is needed for the message:
// Qt's own options (-platform offscreen, -style=fusion, -reverse, ...) pass.
void RejectUnknownBeforeQt(const Options& options);

std::string HelpText();
std::string VersionText();

// The directory a --settings-dir value names, absolute and without a trailing separator.
// kUserConfigDir gives $XDG_CONFIG_HOME/pavona (when that is an absolute path), else
// $HOME/.config/pavona. Throws pavona::Error when neither variable nor a home directory is known.
std::string SettingsDirFor(const std::string& value);

// Creates the directory with its missing parents (those of the user's configuration directory
// private to the user) and checks that the program may create and replace files in it.
// Throws pavona::Error with the German message when it cannot be used.
void PrepareSettingsDir(const std::string& dir, bool privateToUser);

}  // namespace pavona::app
