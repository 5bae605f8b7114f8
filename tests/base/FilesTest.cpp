// The file layer below the settings file and the tournament program's output.
#include "base/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "base/Errors.h"
#include "tests/base/Scratch.h"

namespace {

using namespace pavona::base;
namespace fs = std::filesystem;

using FilesTest = Scratch;

// Runs `child` in a forked process; its exit status, or -signal when killed.
int InChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(child());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return 255;
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_F(FilesTest, AReplaceKeepsTheModeAndAFailedOneLeavesNothing) {
    const std::string path = At("out.txt");
    Put(path, "old");
    ::chmod(path.c_str(), 0640);
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);
    EXPECT_EQ(ReplaceAtomically(path, &old, "new"), 0);
    EXPECT_EQ(Get(path), "new");
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_NE(now.st_ino, old.st_ino);

    // A full disk (a file size limit of 0): the old file stays, a new one is never made.
    const std::string fresh = At("fresh.txt");
    const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        return ReplaceAtomically(path, &now, "longer text") == EFBIG &&
                       ReplaceAtomically(fresh, nullptr, "x") == EFBIG
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Get(path), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

// Temporary files of a writer that is gone, or an hour old, go; a live writer's and other
// files stay.
TEST_F(FilesTest, LeftoversOfGoneWritersAreRemoved) {
    const std::string target = At("out.txt");
    // A child that ended and was reaped: its number names no process.
    const pid_t dead = ::fork();
    if (dead == 0) {
        ::_exit(0);
    }
    ::waitpid(dead, nullptr, 0);
    const std::string live = ".out.txt.tmp." + std::to_string(::getpid()) + ".Abc123";
    const std::string old = ".out.txt.tmp." + std::to_string(::getpid()) + ".old456";
    const std::string killed = ".out.txt.tmp." + std::to_string(dead) + ".xyz789";
    const char* others[] = {".out.txt.tmp.1x.abcdef", "out.txt.tmp.1.abcdef", ".out.txt.abcdef",
                            ".other.txt.tmp.1.abcdef", "notes"};
    for (const std::string& name : {live, old, killed}) {
        Put(At(name), "part");
    }
    for (const char* name : others) {
        Put(At(name), "not ours");
        fs::last_write_time(At(name), fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    fs::last_write_time(At(old), fs::file_time_type::clock::now() - std::chrono::hours(2));
    RemoveLeftovers(target);
    std::vector<std::string> expected(std::begin(others), std::end(others));
    expected.push_back(live);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(FilesTest, LinksAreFollowedRelativeToTheirOwnDirectory) {
    fs::create_directories(At("sub/deeper"));
    fs::create_symlink("sub/hop", At("link"));
    fs::create_symlink("deeper/../deeper/end.txt", At("sub/hop"));
    EXPECT_EQ(LinkTarget(At("link")), At("sub/deeper/../deeper/end.txt"));
    EXPECT_EQ(LinkTarget(At("plain")), At("plain"));
    fs::create_symlink("loop2", At("loop1"));
    fs::create_symlink("loop1", At("loop2"));
    EXPECT_EQ(LinkTarget(At("loop1")), std::nullopt);

    EXPECT_EQ(WriteFile(At("link"), "through"), 0);
    EXPECT_TRUE(fs::is_symlink(At("link")));
    EXPECT_TRUE(fs::is_symlink(At("sub/hop")));
    EXPECT_EQ(Get(At("sub/deeper/end.txt")), "through");
    EXPECT_EQ(WriteFile(At("loop1"), "x"), ELOOP);
}

TEST_F(FilesTest, WholeFilesAreReadUpToTheLimit) {
    Put(At("in.txt"), std::string(70000, 'a'));
    std::string out;
    EXPECT_EQ(ReadWhole(At("in.txt"), 70000, out), 0);
    EXPECT_EQ(out.size(), 70000u);
    EXPECT_EQ(ReadWhole(At("in.txt"), 69999, out), EFBIG);
    EXPECT_EQ(ReadWhole(dir_, 100, out), EISDIR);
    EXPECT_EQ(ReadWhole(At("missing"), 100, out), ENOENT);
    // What fstat does not size: read to its end all the same.
    EXPECT_EQ(ReadWhole("/proc/self/status", 1 << 20, out), 0);
    EXPECT_NE(out.find("Pid:"), std::string::npos);
}

// The one door of every output: what it must never replace is refused under any name with what
// it is, and a write that stops short is an error, never a file half written.
TEST_F(FilesTest, ReplaceFileRefusesKeptFilesAndReportsAShortWrite) {
    const std::string kept = At("liste.sqlite");
    Put(kept, "lists");
    fs::create_hard_link(kept, At("zweiter-name"));
    fs::create_symlink("zweiter-name", At("verweis"));
    const std::vector<KeptFile> never = {{""}, {kept, "die Datenbank der Wertungslisten"}};
    for (const char* name : {"liste.sqlite", "zweiter-name", "verweis"}) {
        SCOPED_TRACE(name);
        try {
            ReplaceFile(At(name), "report", never);
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Die Datei „" + At(name) +
                                                 "“ kann nicht geschrieben werden: sie ist die "
                                                 "Datenbank der Wertungslisten");
        }
    }
    EXPECT_EQ(Get(kept), "lists");

    // A file size limit stops the write after its first bytes; the old file stays.
    const std::string path = At("bericht.txt");
    Put(path, "old");
    const int status = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit few = {4, 4};
        ::setrlimit(RLIMIT_FSIZE, &few);
        try {
            ReplaceFile(path, "a longer report", never);
        } catch (const FileError& e) {
            return std::string(e.what()).ends_with(": Datei ist zu groß") ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Get(path), "old");
    // A device that is full is written to, and says so.
    try {
        ReplaceFile("/dev/full", "report", never);
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Die Datei „/dev/full“ kann nicht geschrieben werden: "
                  "kein Platz mehr auf dem Datenträger");
    }
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"bericht.txt", "liste.sqlite", "verweis", "zweiter-name"}));
}

}  // namespace
