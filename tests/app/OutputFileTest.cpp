// -o as a process sees it: what stands at the target decides whether it is replaced, written to
// or refused, and a killed run leaves nothing for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/Nobody.h"
#include "tests/app/Helpers.h"

namespace pavona::auswertung {
namespace {

namespace fs = std::filesystem;
using testing::DataPath;
using testing::ReadText;

struct Ran {
    int status = -1;  // the exit status, or -signal
    std::string err;
};

struct How {
    bool asNobody = false;                // root ignores write protection
    std::optional<rlim_t> fileSizeLimit;  // SIGXFSZ ends the run in the middle of its write
};

// The program itself with the arguments, its standard error read through a pipe.
Ran RunProgram(const std::vector<std::string>& arguments, const How& how = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        if (how.asNobody && ::geteuid() == 0 && !BecomeNobody()) {
            ::_exit(99);
        }
        if (how.fileSizeLimit) {
            const struct rlimit noCore = {0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const struct rlimit limit = {*how.fileSizeLimit, *how.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv = {const_cast<char*>(PAVONA_AUSWERTUNG)};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(PAVONA_AUSWERTUNG, argv.data());
        ::_exit(98);
    }
    ::close(pipeFds[1]);
    Ran run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.err.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    return run;
}

class OutputFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // A copy, so that a fault that overwrites the input spoils no test data.
        trf_ = dir_.Write("turnier.trf", ReadText(DataPath("worked-2026.trf")));
        players_ = dir_.Write("spieler.csv", ReadText(DataPath("worked.csv")));
        if (::geteuid() == 0) {
            // nobody works in the directory too.
            ASSERT_EQ(::chown(dir_.path().c_str(), kNobody, kNobody), 0);
        }
        fs::permissions(dir_.path(), fs::perms::all);
        const Ran plain = RunProgram({trf_, "--players", players_, "-o", At("erwartet.txt")});
        ASSERT_EQ(plain.status, 0) << plain.err;
        result_ = ReadText(At("erwartet.txt"));
        ASSERT_LT(result_.size(), 65536u);
        fs::remove(At("erwartet.txt"));
    }
    std::string At(const std::string& name) const { return (dir_.path() / name).string(); }
    // What the directory holds besides the input files.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename() != "turnier.trf" &&
                entry.path().filename() != "spieler.csv") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Refusal(const std::string& target, const std::string& reason) const {
        return "pavona-auswertung: Die Datei „" + target +
               "“ kann nicht geschrieben werden: " + reason + "\n";
    }

    const testing::ScratchDir dir_;
    std::string trf_;
    std::string players_;
    std::string result_;
};

// Each case makes the target, runs "-o target" and checks the outcome: a refusal leaves the
// target as it was; a link is written through and stays; a device or FIFO is written to and
// stays what it is.
TEST_F(OutputFile, WhatStandsAtTheTargetDecides) {
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the target
        How how;
        std::string refusal;                            // empty: the run succeeds
        std::function<void(const std::string&)> check;  // the target afterwards
    };
    const auto unchangedInput = [this](const std::string&) {
        EXPECT_EQ(ReadText(trf_), ReadText(DataPath("worked-2026.trf")));
    };
    // The test holds the FIFO's reading end, so that the run's open does not wait and nothing
    // hangs when a fault replaces the FIFO instead; the result fits the pipe's buffer.
    int fifoReader = -1;
    const Case cases[] = {
        {"a write-protected file",
         [this] {
             const std::string t = dir_.Write("alt.txt", "alt\n");
             ::chmod(t.c_str(), 0444);
             return t;
         },
         {.asNobody = true, .fileSizeLimit = std::nullopt},
         "keine Berechtigung",
         [](const std::string& t) {
             EXPECT_EQ(ReadText(t), "alt\n");
             EXPECT_EQ(fs::status(t).permissions() & fs::perms::mask, fs::perms(0444));
         }},
        {"the input file", [this] { return trf_; }, {}, "sie ist die Eingabedatei", unchangedInput},
        {"the players file",
         [this] { return players_; },
         {},
         "sie ist die Eingabedatei",
         [this](const std::string& t) {
             EXPECT_EQ(ReadText(t), ReadText(DataPath("worked.csv")));
         }},
        {"the input file through a link",
         [this] {
             fs::create_symlink("turnier.trf", At("verweis.txt"));
             return At("verweis.txt");
         },
         {},
         "sie ist die Eingabedatei",
         unchangedInput},
        {"the input file under another name",
         [this] {
             fs::create_hard_link(trf_, At("zweiter-name.trf"));
             return At("zweiter-name.trf");
         },
         {},
         "sie ist die Eingabedatei",
         unchangedInput},
        {"a link to a file elsewhere",
         [this] {
             fs::create_directory(At("woanders"));
             dir_.Write("woanders/echt.txt", "alt\n");
             fs::create_symlink("woanders/echt.txt", At("link.txt"));
             return At("link.txt");
         },
         {},
         "",
         [this](const std::string& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             EXPECT_EQ(ReadText(At("woanders/echt.txt")), result_);
         }},
        {"a FIFO",
         [&] {
             const std::string t = At("fifo");
             EXPECT_EQ(::mkfifo(t.c_str(), 0600), 0);
             fifoReader = ::open(t.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             return t;
         },
         {},
         "",
         [&](const std::string& t) {
             EXPECT_TRUE(fs::is_fifo(t));
             std::string got;
             char buffer[4096];
             for (ssize_t n; (n = ::read(fifoReader, buffer, sizeof buffer)) > 0;) {
                 got.append(buffer, static_cast<std::size_t>(n));
             }
             ::close(fifoReader);
             EXPECT_EQ(got, result_);
         }},
        {"a device (as root: a null device of its own)",
         [this] {
             const std::string t = At("null");
             return ::geteuid() == 0 && ::mknod(t.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                        ? t
                        : std::string();
         },
         {},
         "",
         [](const std::string& t) { EXPECT_TRUE(fs::is_character_file(t)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.make();
        if (target.empty()) {
            continue;  // cannot be made here
        }
        const auto before = Others();
        const Ran run = RunProgram({trf_, "--players", players_, "-o", target}, c.how);
        if (c.refusal.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, Refusal(target, c.refusal));
        }
        c.check(target);
        EXPECT_EQ(Others(), before);  // no temporary file left, nothing put in a link's place
    }
}

// A run killed while it writes leaves its temporary file; the next run removes it.
TEST_F(OutputFile, TheNextRunRemovesWhatAKilledOneLeft) {
    const std::string target = dir_.Write("ergebnis.txt", "alt\n");
    const Ran killed = RunProgram({trf_, "--players", players_, "-o", target},
                                  {.asNobody = false, .fileSizeLimit = 8});
    ASSERT_EQ(killed.status, -SIGXFSZ);
    EXPECT_EQ(ReadText(target), "alt\n");
    const auto left = Others();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(std::regex_match(left[0], std::regex(R"(\.ergebnis\.txt\.tmp\.[0-9]+\.\w{6})")))
        << left[0];

    const Ran next = RunProgram({trf_, "--players", players_, "-o", target});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(ReadText(target), result_);
    EXPECT_EQ(Others(), std::vector<std::string>{"ergebnis.txt"});
}

}  // namespace
}  // namespace pavona::auswertung
