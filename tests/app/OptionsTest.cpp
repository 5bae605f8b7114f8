// Pavona2's command line and the settings directory it names.

#include "app/Options.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "tests/Nobody.h"

namespace fs = std::filesystem;
using pavona::app::Options;
using pavona::app::ParseOptions;
using pavona::app::PrepareSettingsDir;
using pavona::app::RejectUnknown;
using pavona::app::SettingsDirFor;

namespace {

// Returns the message of the pavona::Error that the callable throws, or "(no error)" when it
// returns normally, so one string comparison covers both outcomes. An exception of another type is
// not caught here and fails the test through GoogleTest.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const pavona::Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ParseOptions, TakesItsOwnAndLeavesTheRest) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool version;
        // nullopt means the option was not given, which differs from a directory given as an empty
        // word.
        std::optional<std::string> dir;
        std::vector<std::string> unknown;
    };
    const std::vector<Case> cases = {
        {{}, false, false, std::nullopt, {}},
        {{"--help"}, true, false, std::nullopt, {}},
        {{"-h"}, true, false, std::nullopt, {}},
        {{"--version"}, false, true, std::nullopt, {}},
        {{"--settings-dir", "mit Leerzeichen"}, false, false, "mit Leerzeichen", {}},
        {{"--settings-dir=xdg"}, false, false, "xdg", {}},
        // The word after the option is its value, whatever it looks like.
        {{"--settings-dir", "--help"}, false, false, "--help", {}},
        {{"--settings-dir", "a", "--settings-dir=b"}, false, false, "b", {}},
        {{"-platform", "offscreen", "--settings-dirx", "--settings"},
         false,
         false,
         std::nullopt,
         {"-platform", "offscreen", "--settings-dirx", "--settings"}},
    };
    for (const Case& c : cases) {
        const Options options = ParseOptions(c.args);
        const std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(options.help, c.help) << args;
        EXPECT_EQ(options.version, c.version) << args;
        EXPECT_EQ(options.settingsDir, c.dir) << args;
        EXPECT_EQ(options.unknown, c.unknown) << args;
    }
}

// The three ways to leave the value out: no word follows, nothing stands after "=", or the
// following word is empty. All must end in the same message.
TEST(ParseOptions, SettingsDirWithoutADirectoryIsRefused) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--settings-dir"}, {"--settings-dir="}, {"--settings-dir", ""}}) {
        EXPECT_EQ(ErrorOf([&] { ParseOptions(args); }),
                  "Die Option --settings-dir braucht ein Verzeichnis.")
            << ::testing::PrintToString(args);
    }
}

TEST(ParseOptions, DatabaseNamesTheRatingListsFile) {
    EXPECT_EQ(ParseOptions({"--db", "listen.sqlite"}).database, "listen.sqlite");
    // The blank stays part of the value: the shell has already split the words, and ParseOptions
    // must not split them again.
    EXPECT_EQ(ParseOptions({"--db=/tmp/a b.sqlite", "--settings-dir", "x"}).database,
              "/tmp/a b.sqlite");
    EXPECT_EQ(ParseOptions({}).database, std::nullopt);
    // A longer word that merely starts with the option's name is not the option; it lands among
    // the unknown ones.
    EXPECT_EQ(ParseOptions({"--dbx"}).unknown, std::vector<std::string>{"--dbx"});
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--db"}, {"--db="}, {"--db", ""}}) {
        EXPECT_EQ(ErrorOf([&] { ParseOptions(args); }), "Die Option --db braucht eine Datei.")
            << ::testing::PrintToString(args);
    }
}

// ParseOptions only collects what it does not know; the refusal comes from RejectUnknown. An
// unknown argument with leading dashes gets a different message from a bare word, which is taken
// for a file name.
TEST(RejectUnknown, NamesTheFirstArgumentNotOurs) {
    EXPECT_EQ(ErrorOf([] { RejectUnknown(ParseOptions({"--help"})); }), "(no error)");
    EXPECT_EQ(ErrorOf([] {
                  // "x" and "y" are left over as well, but the message names "--settings-dri"
                  // alone because it comes first.
                  RejectUnknown(ParseOptions({"--settings-dri", "x", "y"}));
              }),
              "Unbekannte Option „--settings-dri“. Eine Übersicht gibt „Pavona2 --help“.");
    EXPECT_EQ(ErrorOf([] { RejectUnknown(ParseOptions({"turnier.trf"})); }),
              "Unerwartetes Argument „turnier.trf“: Pavona2 öffnet keine Dateien. Eine "
              "Übersicht gibt „Pavona2 --help“.");
}

// Before Qt has taken its options: Qt's pass, with their values; anything else is refused.
TEST(RejectUnknownBeforeQt, LetsQtsOwnOptionsPass) {
    // An option that takes a value must swallow the next word, as "-platform offscreen" does,
    // while "-reverse" takes none. So in "-reverse --settings-dri x" the misspelt option is still
    // seen and refused, and "turnier.trf" after "-platform offscreen" counts as a stray argument.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-platform", "offscreen", "-reverse", "--style=fusion", "-display", ":1"}, "(no error)"},
        {{"--settings-dir", "d", "-qwindowtitle", "T"}, "(no error)"},
        {{"-platform", "offscreen", "turnier.trf"},
         "Unerwartetes Argument „turnier.trf“: Pavona2 öffnet keine Dateien. Eine Übersicht "
         "gibt „Pavona2 --help“."},
        {{"-reverse", "--settings-dri", "x"},
         "Unbekannte Option „--settings-dri“. Eine Übersicht gibt „Pavona2 --help“."},
        {{"-platformx"}, "Unbekannte Option „-platformx“. Eine Übersicht gibt „Pavona2 --help“."},
    };
    for (const auto& [args, message] : cases) {
        // No using-declaration names RejectUnknownBeforeQt; it is found through its argument,
        // whose type Options lives in pavona::app.
        EXPECT_EQ(ErrorOf([&] { RejectUnknownBeforeQt(ParseOptions(args)); }), message)
            << ::testing::PrintToString(args);
    }
}

// Sets or removes environment variables for one test and puts them back afterwards.
class Environment {
  public:
    // A null value removes the variable, whereas "" sets it to the empty string.
    void Set(const char* name, const char* value) {
        // Only the first call for a name saves the old value. A second Set would otherwise record
        // the test's own value as the one to restore.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // The text is copied at once, since the pointer from getenv may no longer be valid
            // after the setenv below.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }

  private:
    // nullopt marks a variable that was not set before, so that the destructor unsets it again and
    // does not leave it behind as an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SettingsDirFor, XdgIsTheUsersConfigurationDirectory) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::string dir;
    };
    const std::vector<Case> cases = {
        {"/x/cfg", "/h", "/x/cfg/pavona"},
        {"/x/cfg/", "/h", "/x/cfg/pavona"},
        {nullptr, "/h", "/h/.config/pavona"},
        {"", "/h/", "/h/.config/pavona"},
        // XDG says a relative XDG_CONFIG_HOME is to be ignored.
        {"relativ/cfg", "/h", "/h/.config/pavona"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so that each case's variables are put back before the next case
        // starts. The environment belongs to the whole process and would otherwise leak into later
        // tests.
        Environment env;
        env.Set("XDG_CONFIG_HOME", c.xdgConfigHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(SettingsDirFor("xdg"), c.dir)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << ", " << c.home;
    }
}

TEST(SettingsDirFor, WithoutHomeTheAccountsHomeDirectory) {
    Environment env;
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("HOME", nullptr);
    // The effective user's entry in the account database supplies the expected home directory, so
    // the test holds for whichever account runs it.
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(SettingsDirFor("xdg"), std::string(entry->pw_dir) + "/.config/pavona");
}

TEST(SettingsDirFor, OtherValuesAreDirectoriesFromTheCurrentOne) {
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(SettingsDirFor("/abs/dir//"), "/abs/dir");
    // Trailing slashes are dropped, but the root directory must not shrink to an empty path.
    EXPECT_EQ(SettingsDirFor("/"), "/");
    EXPECT_EQ(SettingsDirFor("sub/dir/"), cwd + "/sub/dir");
    // Only the bare word "xdg" is special; "./xdg" names a directory of that name. The "./" stays
    // in the result because the path is made absolute without being normalised.
    EXPECT_EQ(SettingsDirFor("./xdg"), cwd + "/./xdg");
}

// Gives each test a fresh directory of its own under /tmp, holding one plain file, "datei", that
// stands in the way where a directory is wanted.
class PrepareSettingsDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the name must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/pavona-start-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        // Open to all, so that the user "nobody" reaches what lies inside.
        fs::permissions(root_, fs::perms::all);
        std::ofstream(root_ / "datei") << "x";
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure there and does not throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
    static fs::perms Mode(const std::string& path) {
        return fs::status(path).permissions() & fs::perms::mask;
    }

    fs::path root_;
};

TEST_F(PrepareSettingsDirTest, MissingDirectoriesAreCreated) {
    PrepareSettingsDir(Path("a/b/c"), false);
    EXPECT_TRUE(fs::is_directory(Path("a/b/c")));

    // The user's configuration directory is created private, what exists keeps its mode.
    fs::create_directory(Path("config"));
    // Mode 0755 is set explicitly so that the umask has no say in it. It differs from the private
    // 0700, so a changed mode would show.
    fs::permissions(Path("config"), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const fs::perms before = Mode(Path("config"));
    PrepareSettingsDir(Path("config/sub/pavona"), true);
    EXPECT_EQ(Mode(Path("config")), before);
    // The directories created on the way are private too, not just the last one.
    EXPECT_EQ(Mode(Path("config/sub")), fs::perms::owner_all);
    EXPECT_EQ(Mode(Path("config/sub/pavona")), fs::perms::owner_all);

    // An existing directory is fine as it is.
    EXPECT_EQ(ErrorOf([&] { PrepareSettingsDir(Path("a/b/c"), true); }), "(no error)");
}

TEST_F(PrepareSettingsDirTest, WhatIsNoDirectoryIsRefused) {
    // The obstacle is the parent "datei", yet the message names the full directory that was asked
    // for.
    EXPECT_EQ(
        ErrorOf([&] { PrepareSettingsDir(Path("datei/pavona"), false); }),
        "Das Einstellungsverzeichnis „" + Path("datei/pavona") + "“ lässt sich nicht anlegen.");
    EXPECT_EQ(ErrorOf([&] { PrepareSettingsDir(Path("datei"), false); }),
              "Das Einstellungsverzeichnis „" + Path("datei") + "“ ist kein Verzeichnis.");
    EXPECT_FALSE(fs::exists(Path("datei/pavona")));
}

// Root may write anywhere: the check then runs in a child process as the user "nobody".
std::string ErrorAsOrdinaryUser(const std::function<void()>& run) {
    // An ordinary user is already bound by the permissions, so no child process is needed.
    if (::geteuid() != 0) {
        return ErrorOf(run);
    }
    // The child has its own copy of the memory, so its message can reach the test only through
    // this pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "(no pipe)";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string message = "(no user nobody)";
        if (BecomeNobody()) {
            message = ErrorOf(run);
        }
        // The child leaves with _exit so that it neither runs the parent's exit handlers nor
        // flushes its copied output buffers a second time.
        const ssize_t written = ::write(pipeFds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // Reads until end of file, which comes only when every writing end is closed. That is why the
    // parent closes its own copy first; otherwise this loop would wait forever.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return message;
}

TEST_F(PrepareSettingsDirTest, AnUnwritableDirectoryIsRefused) {
    fs::create_directory(Path("schreibgeschützt"));
    // Mode 0555: anyone may list and enter the directory, so the missing write permission is the
    // only reason left for a refusal.
    fs::permissions(Path("schreibgeschützt"), fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const std::string expected = "In das Einstellungsverzeichnis „" + Path("schreibgeschützt") +
                                 "“ kann nicht geschrieben werden.";
    EXPECT_EQ(ErrorAsOrdinaryUser([&] { PrepareSettingsDir(Path("schreibgeschützt"), false); }),
              expected);
    // Nor can anything be created in it.
    EXPECT_EQ(ErrorAsOrdinaryUser([&] { PrepareSettingsDir(Path("schreibgeschützt/neu"), false); }),
              "Das Einstellungsverzeichnis „" + Path("schreibgeschützt/neu") +
                  "“ lässt sich nicht anlegen.");
}

}  // namespace

namespace {

// "a" is made, "a/b" cannot be (the umask leaves "a" without write permission): "a" goes again.
TEST_F(PrepareSettingsDirTest, ADeeperDirectoryThatFailsTakesTheNewOnesAlong) {
    EXPECT_EQ(ErrorAsOrdinaryUser([&] {
                  // Puts the umask back even when PrepareSettingsDir throws, as it is expected to.
                  // Without root the callable runs in the test process itself, where a changed
                  // umask would affect later tests.
                  struct Umask {
                      mode_t old;
                      ~Umask() { ::umask(old); }
                  } restore{::umask(0222)};
                  // With umask 0222 a directory requested as 0777 is created as 0555, so "a"
                  // succeeds and "b" inside it fails. Removing "a" still works, because that takes
                  // write permission in its parent, which is open to all.
                  PrepareSettingsDir(Path("a/b/c"), false);
              }),
              "Das Einstellungsverzeichnis „" + Path("a/b/c") + "“ lässt sich nicht anlegen.");
    EXPECT_FALSE(fs::exists(Path("a")));
    // The clean-up must stop at the directories this call created; the root directory and its
    // content were there before.
    EXPECT_TRUE(fs::exists(Path("datei")));
}

}  // namespace
