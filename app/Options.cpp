/*
 * Turns the argument list into an Options value, rejects what is left over, and resolves and
 * prepares the directory for the settings file. Parsing only collects unknown arguments; rejecting
 * them is a separate step, because before Qt has run some of them may be Qt's own. The directory
 * takes two steps as well: SettingsDirFor computes an absolute path without touching the disk, and
 * PrepareSettingsDir then creates and checks it. Failures that end the start are thrown as Error
 * with a German message.
 */
#include "app/Options.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Errors.h"
#include "pavona/Version.h"

namespace pavona::app {

namespace {

// The parser also uses the length of these names: "--db" has 4 characters, so in "--db=x" the '='
// is at index 4 and the value starts at index 5.
constexpr std::string_view kSettingsOption = "--settings-dir";
constexpr std::string_view kDatabaseOption = "--db";

std::string Quoted(std::string_view text) {
    return "„" + std::string(text) + "“";
}

// An empty value is refused here, for "--settings-dir=" as well as for "--settings-dir" followed
// by an empty argument.
std::string NonEmptyDir(std::string_view value) {
    if (value.empty()) {
        throw Error("Die Option --settings-dir braucht ein Verzeichnis.");
    }
    return std::string(value);
}

std::string NonEmptyFile(std::string_view value) {
    if (value.empty()) {
        throw Error("Die Option --db braucht eine Datei.");
    }
    return std::string(value);
}

// An unset variable and an empty one look the same to the callers.
std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = EnvValue("HOME");
    if (home.empty()) {
        // getpwuid returns storage that a later call may overwrite, so the directory is copied
        // into the string at once. When there is no entry either, the result stays empty and the
        // caller has to check for it.
        if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home;
}

void StripTrailingSeparators(std::string& path) {
    // A lone "/" is kept, since removing it would turn the root into an empty path: "/a//" becomes
    // "/a", "/" stays "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with the given mode for the directories it creates, which it lists in `created`,
// the deepest last. False when one cannot be made.
bool MakeDirs(const std::string& dir, mode_t mode, std::vector<std::string>& created) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) {
        return true;  // whether it is a directory is the caller's check
    }
    // Only a missing path is worth creating. Any other failure, such as a parent that may not be
    // searched, would not go away by calling mkdir.
    if (errno != ENOENT) {
        return false;
    }
    std::string parent = std::filesystem::path(dir).parent_path().string();
    StripTrailingSeparators(parent);
    // Parents are made first, so `created` runs from the outermost directory to the innermost. For
    // "/a/b/c" with only "/a" present it ends as "/a/b", "/a/b/c". The comparison with dir stops
    // the recursion at the root, whose parent is itself.
    if (!parent.empty() && parent != dir && !MakeDirs(parent, mode, created)) {
        return false;
    }
    if (::mkdir(dir.c_str(), mode) == 0) {
        created.push_back(dir);
        return true;
    }
    // Another process may have made the directory since the stat above. That counts as success,
    // but it is not listed in `created`, so it is not removed on a rollback.
    return errno == EEXIST;
}

}  // namespace

// Goes through the arguments once, from left to right. A repeated option overwrites its earlier
// value, and an argument that matches nothing is kept in order in `unknown` instead of being
// thrown.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == kSettingsOption) {
            if (i + 1 == args.size()) {
                // Called only to throw the message for the missing directory, so the ++i below
                // cannot run past the end.
                NonEmptyDir({});
            }
            // The next argument is taken whatever it looks like, so "--settings-dir --help" names
            // a directory "--help".
            options.settingsDir = NonEmptyDir(args[++i]);
        } else if (arg.starts_with(kSettingsOption) && arg[kSettingsOption.size()] == '=') {
            // The bare option was matched above, so an argument that starts with the name is
            // longer and has a character at this index. "--settings-dirs" fails the test for '='
            // and ends up among the unknown ones.
            options.settingsDir = NonEmptyDir(arg.substr(kSettingsOption.size() + 1));
        } else if (arg == kDatabaseOption) {
            // A missing file becomes an empty view, which NonEmptyFile refuses just like an empty
            // argument.
            options.database = NonEmptyFile(i + 1 < args.size() ? args[++i] : std::string_view());
        } else if (arg.starts_with(kDatabaseOption) && arg[kDatabaseOption.size()] == '=') {
            options.database = NonEmptyFile(arg.substr(kDatabaseOption.size() + 1));
        } else {
            options.unknown.emplace_back(arg);
        }
    }
    return options;
}

void RejectUnknown(const Options& options) {
    if (options.unknown.empty()) {
        return;
    }
    const std::string& first = options.unknown.front();
    const std::string hint = " Eine Übersicht gibt „Pavona2 --help“.";
    // A leading dash decides between the two messages: a mistyped option, or a file name given in
    // the belief that the program opens it.
    if (first.starts_with('-')) {
        throw Error("Unbekannte Option " + Quoted(first) + "." + hint);
    }
    throw Error("Unerwartetes Argument " + Quoted(first) + ": Pavona2 öffnet keine Dateien." +
                hint);
}

void RejectUnknownBeforeQt(const Options& options) {
    // The options QGuiApplication, QApplication and the xcb platform take, with or without a
    // value; Qt also takes them with two dashes.
    static constexpr std::string_view withValue[] = {"platform",
                                                     "platformpluginpath",
                                                     "platformtheme",
                                                     "plugin",
                                                     "qwindowgeometry",
                                                     "qwindowicon",
                                                     "qwindowtitle",
                                                     "session",
                                                     "display",
                                                     "geometry",
                                                     "name",
                                                     "title",
                                                     "visual",
                                                     "style",
                                                     "stylesheet",
                                                     "qmljsdebugger"};
    static constexpr std::string_view alone[] = {"reverse", "widgetcount", "nograb", "dograb",
                                                 "sync"};
    // Collects what Qt would not take either, in the original order and spelling, so that
    // RejectUnknown names the first of these as the user typed it.
    Options rest;
    for (std::size_t i = 0; i < options.unknown.size(); ++i) {
        std::string_view arg = options.unknown[i];
        // "--platform" and "-platform" are made alike by dropping one dash. The lists hold the
        // names without dashes.
        if (arg.starts_with("--")) {
            arg.remove_prefix(1);
        }
        // A plain word reached here is not the value of a Qt option, since such a value is skipped
        // together with its option below.
        if (!arg.starts_with('-')) {
            rest.unknown.push_back(options.unknown[i]);
            continue;
        }
        arg.remove_prefix(1);
        const std::string_view name = arg.substr(0, arg.find('='));
        const auto is = [name](std::string_view qt) { return qt == name; };
        if (std::ranges::any_of(withValue, is)) {
            // Equal lengths mean there was no '='. "-style=fusion" carries its value and moves on
            // by one, while "-style fusion" also skips "fusion", which would otherwise be reported
            // as an unexpected argument.
            if (name.size() == arg.size()) {
                ++i;  // its value follows
            }
        } else if (!std::ranges::any_of(alone, is)) {
            rest.unknown.push_back(options.unknown[i]);
        }
    }
    RejectUnknown(rest);
}

std::string HelpText() {
    return R"(Aufruf: Pavona2 [--settings-dir VERZEICHNIS] [--db DATEI]
Pavona berechnet die Deutsche Wertungszahl (DWZ) nach einem Turnier.

Optionen:
      --settings-dir VERZEICHNIS
                  hält die Einstellungsdatei Pavona2.ini in VERZEICHNIS;
                  ein fehlendes Verzeichnis wird angelegt
      --settings-dir xdg
                  hält sie im Konfigurationsverzeichnis des Benutzers:
                  $XDG_CONFIG_HOME/pavona, sonst ~/.config/pavona (so startet
                  der Menüeintrag); ein Verzeichnis namens xdg heißt hier ./xdg
      --db DATEI  sucht Spieler in der Wertungslisten-Datenbank DATEI statt in
                  $XDG_DATA_HOME/pavona/wertungslisten.sqlite (sonst
                  ~/.local/share/pavona/); ein Import legt sie an
  -h, --help      zeigt diese Hilfe
      --version   zeigt die Version

Ohne --settings-dir liegt Pavona2.ini im Verzeichnis, aus dem Pavona2 gestartet
wird. Ist ein anderes Verzeichnis gewählt, bleibt eine Pavona2.ini im
Startverzeichnis unberührt: sie wird weder verschoben noch überschrieben.
Dazu versteht Pavona2 die allgemeinen Optionen von Qt, etwa -display.

Exit-Status: 0, wenn das Hauptfenster geschlossen wird; 2 bei einem falschen
Aufruf oder einem Einstellungsverzeichnis, das sich nicht anlegen oder nicht
beschreiben lässt (die Meldung steht auf der Standardfehlerausgabe und in
einem Meldungsfenster).
)";
}

std::string VersionText() {
    return std::string("Pavona2 ") + pavona::kVersion + "\n";
}

// Only the exact word "xdg" selects the user's configuration directory. Anything else is a path,
// taken relative to the current directory: "conf/" started from /home/u gives "/home/u/conf".
std::string SettingsDirFor(const std::string& value) {
    std::string dir;
    if (value == kUserConfigDir) {
        // A relative XDG_CONFIG_HOME is invalid and to be ignored.
        dir = EnvValue("XDG_CONFIG_HOME");
        if (dir.empty() || dir.front() != '/') {
            const std::string home = HomeDir();
            if (home.empty()) {
                throw Error(
                    "Das Konfigurationsverzeichnis des Benutzers ist unbekannt: weder "
                    "XDG_CONFIG_HOME noch HOME ist gesetzt.");
            }
            dir = home;
            // Without this a HOME of "/home/u/" would give "/home/u//.config".
            StripTrailingSeparators(dir);
            dir += "/.config";
        }
        StripTrailingSeparators(dir);
        dir += "/pavona";
    } else {
        // With an error code absolute() reports an unknown current directory here instead of
        // throwing its own exception, so the user gets the German message.
        std::error_code error;
        dir = std::filesystem::absolute(value, error).string();
        if (error) {
            throw Error("Das Einstellungsverzeichnis " + Quoted(value) +
                        " lässt sich nicht finden: das aktuelle Verzeichnis ist unbekannt.");
        }
    }
    StripTrailingSeparators(dir);
    return dir;
}

void PrepareSettingsDir(const std::string& dir, bool privateToUser) {
    // The umask still narrows 0777, as for any directory a user makes. The mode applies only to
    // directories created here; existing ones keep theirs.
    const mode_t mode = privateToUser ? 0700 : 0777;
    std::vector<std::string> created;
    if (!MakeDirs(dir, mode, created)) {
        // What was made on the way goes again, so that a refused directory leaves no trace.
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            ::rmdir(it->c_str());
        }
        throw Error("Das Einstellungsverzeichnis " + Quoted(dir) + " lässt sich nicht anlegen.");
    }
    // MakeDirs also succeeds when the path exists as something else, for example a regular file,
    // so the kind is checked here.
    if (!IsDirectory(dir)) {
        throw Error("Das Einstellungsverzeichnis " + Quoted(dir) + " ist kein Verzeichnis.");
    }
    // The settings file is replaced by a new one beside it: the directory must be writable.
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        throw Error("In das Einstellungsverzeichnis " + Quoted(dir) +
                    " kann nicht geschrieben werden.");
    }
}

}  // namespace pavona::app
