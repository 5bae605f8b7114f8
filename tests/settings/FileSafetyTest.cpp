// How Pavona2.ini survives what happens around it: write-protected files, full disks, killed
// writers, symbolic links, and files read many times over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

#include "settings/FileAccess.h"
#include "settings/ProfileFile.h"
#include "settings/StoreEntry.h"
#include "tests/settings/SettingsDir.h"

namespace {

using namespace pavona::settings;
namespace fs = std::filesystem;

// The error's message, or "" when the operation went through.
std::string ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const pavona::Error& e) {
        return e.what();
    }
    return "";
}

void SetModifiedHoursAgo(const std::string& path, int hours) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(hours);
    fs::last_write_time(path, then);
}

class FileSafety : public SettingsDir {
  protected:
    std::string Write(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::string WriteMessage() const { return "Kann nicht nach " + path_ + " schreiben"; }
};

// The user may not write the file: mode 444 on his own file, or another user's file in his own
// directory. Save, delete and the closing writes refuse; the file stays as it was.
TEST_F(FileSafety, AFileTheUserMayNotWriteIsNotReplaced) {
    const bool root = ::geteuid() == 0;
    const std::string old = "[Daten]\r\nx=1\r\n";
    const std::string counted = old + "[Version 1.70]\r\nLoeschenCount=1\r\n";
    const std::string createMessage = "Kann Datei " + path_ + " nicht erstellen";
    struct Case {
        const char* what;
        bool otherOwner;
        std::string before;
        std::function<void()> operation;
        std::string message;
    };
    const Case cases[] = {
        {"save, mode 444", false, old, [this] { Profile().WriteString("Daten", "y", "2"); },
         WriteMessage()},
        {"close, mode 444", false, old, [this] { Profile().WriteInteger("GebDat", "Jahr", 1980); },
         WriteMessage()},
        {"delete, mode 444", false, old, [this] { RemoveEntryLine(path_, "x"); }, WriteMessage()},
        {"delete with the count there, mode 444", false, counted,
         [this] { RemoveEntryLine(path_, "x"); }, createMessage},
        {"save, another user's file", true, old,
         [this] { Profile().WriteString("Daten", "y", "2"); }, WriteMessage()},
        {"delete, another user's file", true, old, [this] { RemoveEntryLine(path_, "x"); },
         WriteMessage()},
    };
    if (root) {
        // nobody must reach the directory: the temporary directory's parents may not let him.
        ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
        if (!AsOrdinaryUser([this] { return ::access(dir_.c_str(), W_OK | X_OK) == 0; })) {
            GTEST_SKIP() << "running as root, and cannot act as nobody in " << dir_;
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && !root) {
            continue;  // reported below
        }
        WriteFile(c.before);
        // As root the operations run as nobody: his directory, and his file unless it is to
        // be another user's.
        if (root) {
            ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(path_.c_str(), c.otherOwner ? 0 : kNobody, 0), 0);
        }
        ::chmod(dir_.c_str(), 0755);
        ::chmod(path_.c_str(), c.otherOwner ? 0644 : 0444);
        EXPECT_TRUE(AsOrdinaryUser([&] {
            // Reading still works; an unchanged value needs no write and is no error.
            return Profile().ReadString("Daten", "x", "") == "1" &&
                   ErrorOf([this] { Profile().WriteString("Daten", "x", "1"); }).empty() &&
                   ErrorOf(c.operation) == c.message;
        }));
        EXPECT_EQ(ReadFile(), c.before);
        EXPECT_TRUE(Strays().empty());
        fs::remove(path_);
    }
    if (!root) {
        GTEST_SKIP() << "another user's file needs root to make it; only mode 444 was tested";
    }
}

// A first write that fails on a full disk (here: a file size limit of 0) leaves no file.
TEST_F(FileSafety, AFailedFirstWriteLeavesNoFile) {
    const int status = InChild([this] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        return ErrorOf([this] { Profile().WriteInteger("Version 1.71", "Lifes", 1); }) ==
                       WriteMessage()
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path_)));
    EXPECT_TRUE(Strays().empty());
}

// The lock lives in a file beside the settings file while a write holds it; a second writer waits
// for it, and the last one removes it.
TEST_F(FileSafety, TheLockFileLivesOnlyWhileAWriteHoldsIt) {
    const std::string lockPath = path_ + ".lock";
    Profile().WriteString("A", "x", "1");
    EXPECT_FALSE(fs::exists(lockPath));
    EXPECT_EQ(ReadFile(), "[A]\r\nx=1\r\n");

    // Held by another process (here: by the test): the write waits for it.
    const int held = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The writer tries the lock again and again: each try opens the lock file.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, lockPath.c_str(), IN_OPEN), 0);
    std::thread writer([this] { Profile().WriteString("A", "x", "2"); });
    int tries = 0;
    alignas(inotify_event) char buffer[4096];
    while (tries < 3) {
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            tries += (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(ReadFile(), "[A]\r\nx=1\r\n");
    ::close(held);
    writer.join();
    EXPECT_EQ(ReadFile(), "[A]\r\nx=2\r\n");
    EXPECT_TRUE(Strays().empty());
}

// A writer killed in the middle of a replace leaves its temporary file and the lock file; the
// next write removes both. Temporary files of live writers and other files stay.
TEST_F(FileSafety, AKilledWritersLeftoversGoAtTheNextWrite) {
    const std::string old = "[Daten]\r\nx=1\r\n";
    WriteFile(old);
    const int status = InChild([this] {
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const struct rlimit small = {8, 8};  // SIGXFSZ ends the process in the middle of the write
        ::setrlimit(RLIMIT_FSIZE, &small);
        Profile().WriteString("Daten", "y", std::string(200, '2'));
        return 0;
    });
    ASSERT_EQ(status, -SIGXFSZ);
    EXPECT_EQ(ReadFile(), old);
    const std::vector<std::string> left = Strays();
    ASSERT_FALSE(left.empty());
    const std::regex pattern(R"(\.Pavona2\.ini\.tmp\.[0-9]+\.[A-Za-z0-9]{6}|Pavona2\.ini\.lock)");
    for (const auto& name : left) {
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    }

    const std::string mine = ".Pavona2.ini.tmp." + std::to_string(::getpid()) + ".Abc123";
    const std::string reused = ".Pavona2.ini.tmp." + std::to_string(::getpid()) + ".old456";
    Write(dir_ + "/" + mine, "in progress");
    Write(dir_ + "/" + reused, "hours old");  // its number belongs to another process by now
    SetModifiedHoursAgo(dir_ + "/" + reused, 2);
    for (const char* other : {".Pavona2.ini.tmp.1x.abcdef", "Pavona2.ini.tmp.1.abcdef", "notes"}) {
        SetModifiedHoursAgo(Write(dir_ + "/" + other, "not ours"), 2);
    }
    Profile().WriteString("Daten", "y", "2");
    EXPECT_EQ(ReadFile(), old + "y=2\r\n");
    auto after = Strays();
    std::vector<std::string> expected = {".Pavona2.ini.tmp.1x.abcdef", mine,
                                         "Pavona2.ini.tmp.1.abcdef", "notes"};
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

// Writes go through symbolic links to the file they name, in that file's directory; the links
// stay. A link that names no file yet gets its file.
TEST_F(FileSafety, WritesGoThroughLinksAndDanglingLinks) {
    fs::create_directories(dir_ + "/sub/deeper");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::optional<std::string> before;                       // the target's old text
        std::string target;
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         {{path_, dir_ + "/sub/real.ini"}},
         "[A]\r\nx=1\r\n",
         dir_ + "/sub/real.ini"},
        {"a dangling link, relative to its own directory",
         {{path_, "sub/new.ini"}},
         std::nullopt,
         dir_ + "/sub/new.ini"},
        {"a chain of links ending in a dangling one",
         {{path_, "sub/hop"}, {dir_ + "/sub/hop", "deeper/../deeper/end.ini"}},
         std::nullopt,
         dir_ + "/sub/deeper/end.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, named] : c.links) {
            fs::create_symlink(named, link);
        }
        if (c.before) {
            Write(c.target, *c.before);
        }
        EXPECT_EQ(Profile().ReadInteger("A", "x", 7), c.before ? 1 : 7);
        Profile().WriteString("A", "x", "2");
        RemoveEntryLine(path_, "nothing");
        for (const auto& [link, named] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), named);
        }
        const std::string expected = "[A]\r\nx=2\r\n[Version 1.70]\r\nLoeschenCount=1\r\n";
        EXPECT_EQ(ReadFile(), expected);
        std::ifstream in(c.target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
        // Nothing else in the target's directory.
        for (const auto& entry : fs::directory_iterator(fs::path(c.target).parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == fs::path(c.target).filename() || name == "deeper" ||
                        name == "hop" || name == "real.ini")
                << name;
        }
        for (const auto& [link, named] : c.links) {
            fs::remove(link);
        }
        fs::remove(c.target);
    }

    // A loop of links reads as empty and cannot be written.
    fs::create_symlink("loop", path_);
    fs::create_symlink("Pavona2.ini", dir_ + "/loop");
    EXPECT_EQ(Profile().ReadInteger("A", "x", 7), 7);
    EXPECT_EQ(ErrorOf([this] { Profile().WriteString("A", "x", "2"); }), WriteMessage());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ + "/loop"));
}

// The start-up's nine reads, and the store window's reads, take the file once per version: an
// unchanged file is opened once, and every change is seen, also one in place of the same size.
TEST_F(FileSafety, AnUnchangedFileIsReadOncePerVersion) {
    WriteFile("[Position]\r\nLeft=200\r\nTop=150\r\n[Daten]\r\nA=1\r\n");
    SetModifiedHoursAgo(path_, 1);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too: the kernel merges equal events that follow each other.
    ASSERT_GE(::inotify_add_watch(watch, path_.c_str(), IN_OPEN | IN_CLOSE), 0);
    const auto opens = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), 200);
        EXPECT_EQ(Profile().ReadSection("Daten"), std::vector<std::string>{"A"});
    }
    EXPECT_EQ(opens(), 1);
    ::close(watch);

    // Changed in place to the same size, just now: seen at once, and again and again.
    for (const char* value : {"201", "202", "203"}) {
        WriteFile(std::string("[Position]\r\nLeft=") + value + "\r\nTop=150\r\n[Daten]\r\nA=1\r\n");
        EXPECT_EQ(Profile().ReadString("Position", "Left", ""), value);
    }
    // Replaced by another file of the same size and time.
    const auto time = fs::last_write_time(path_);
    Write(dir_ + "/other", "[Position]\r\nLeft=204\r\nTop=150\r\n[Daten]\r\nB=1\r\n");
    fs::last_write_time(dir_ + "/other", time);
    fs::rename(dir_ + "/other", path_);
    EXPECT_EQ(Profile().ReadString("Position", "Left", ""), "204");
    EXPECT_EQ(Profile().ReadSection("Daten"), std::vector<std::string>{"B"});
    // Our own write, and the file's removal.
    Profile().WriteString("Position", "Left", "205");
    EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), 205);
    fs::remove(path_);
    EXPECT_EQ(Profile().ReadInteger("Position", "Left", 120), 120);
}

}  // namespace

namespace {

// Sixteen processes at once, each saving its own entries and deleting every third again: every
// change is in the file at the end, none is lost and no deleted one comes back.
TEST_F(FileSafety, ManyWritersAtOnceLoseNothing) {
    constexpr int kWriters = 16;
    constexpr int kEntries = 120;
    const auto name = [](int writer, int entry) {
        return "W" + std::to_string(writer) + " E" + std::to_string(entry);
    };
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // What is tested is that nothing is lost; on a loaded machine (the sanitizer build
            // beside the other tests) a writer may wait longer than the program's patience.
            file::SetLockPatience(std::chrono::minutes(5));
            int status = 0;
            try {
                for (int e = 0; e < kEntries; ++e) {
                    Profile().WriteString(kStoreSection, name(w, e), "1650");
                    if (e % 3 == 2) {
                        RemoveEntryLine(path_, name(w, e - 1));
                    }
                }
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> expected;
    for (int w = 0; w < kWriters; ++w) {
        for (int e = 0; e < kEntries; ++e) {
            if (e % 3 != 1 || e + 1 == kEntries) {
                expected.push_back(name(w, e));
            }
        }
    }
    auto keys = Profile().ReadSection(kStoreSection);
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(Strays().empty());
}

// Whatever stands at the lock path that is no regular file of the user's refuses the write with
// a message naming it, and nothing is written. A FIFO there must not hang the write: the child
// that tries it is ended by an alarm if it does.
TEST_F(FileSafety, SomethingElseAtTheLockPathRefusesTheWrite) {
    const std::string lockPath = path_ + ".lock";
    const std::string old = "[Daten]\r\nx=1\r\n";
    // As root the write runs as nobody (below); the lock file stays root's.
    bool asNobody = false;
    const auto foreignLockFile = [&](mode_t mode) {
        Write(lockPath, "");
        asNobody = true;
        return ::geteuid() == 0 && ::chmod(lockPath.c_str(), mode) == 0 &&
               ::chown(dir_.c_str(), kNobody, kNobody) == 0 &&
               ::chown(path_.c_str(), kNobody, kNobody) == 0;
    };
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: cannot be made here
    };
    const Case cases[] = {
        {"a directory", [&] { return fs::create_directory(lockPath); }},
        {"a FIFO", [&] { return ::mkfifo(lockPath.c_str(), 0600) == 0; }},
        {"a link to a file",
         [&] {
             Write(dir_ + "/elsewhere", "");
             fs::create_symlink("elsewhere", lockPath);
             return true;
         }},
        {"a dangling link",
         [&] {
             fs::create_symlink("nowhere", lockPath);
             return true;
         }},
        {"a device",
         [&] {
             return ::geteuid() == 0 &&
                    ::mknod(lockPath.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
         }},
        {"another user's file", [&] { return foreignLockFile(0600); }},
        {"another user's readable file", [&] { return foreignLockFile(0644); }},
    };
    const std::string message = "Die Sperrdatei " + lockPath + " ist unbrauchbar";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(old);
        if (!c.make()) {
            continue;  // needs root
        }
        const int status = InChild([&] {
            ::alarm(10);
            if (asNobody && !BecomeNobody()) {
                return 3;
            }
            const bool saved =
                ErrorOf([this] { Profile().WriteString("Daten", "y", "2"); }) == message;
            const bool deleted = ErrorOf([this] { RemoveEntryLine(path_, "x"); }) == message;
            return saved && deleted ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (status == -SIGALRM ? "the write hung" : "");
        EXPECT_EQ(ReadFile(), old);
        std::error_code ec;
        fs::remove(lockPath, ec);
        fs::remove(dir_ + "/elsewhere", ec);
        ::chown(dir_.c_str(), 0, 0);
        asNobody = false;
    }
}

// A lock that another writer holds past the patience: "… ist gesperrt", nothing written.
TEST_F(FileSafety, ALockHeldTooLongRefusesTheWrite) {
    const std::string old = "[Daten]\r\nx=1\r\n";
    WriteFile(old);
    const int held = ::open((path_ + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    file::SetLockPatience(std::chrono::milliseconds(200));
    EXPECT_EQ(ErrorOf([this] { Profile().WriteString("Daten", "y", "2"); }),
              path_ + " ist gesperrt");
    file::SetLockPatience(file::kLockPatience);
    EXPECT_EQ(ReadFile(), old);
    ::close(held);
}

// Nothing stands at the lock path, and yet no lock file can be made: the message says why, and
// nothing is written. No free inode and an immutable directory need root (a tmpfs of its own in
// a mount namespace of the child's; the flag on the directory) and are passed over without.
TEST_F(FileSafety, ALockFileThatCannotBeMadeSaysWhy) {
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the settings file's directory; "": not here
        std::string reason;
    };
    const Case cases[] = {
        {"a loop of links in the path",
         [&] {
             fs::create_symlink("schleife", dir_ + "/schleife");
             return dir_ + "/schleife";
         },
         "zu viele symbolische Verknüpfungen (eine Schleife)"},
        {"no free inode",
         [&]() -> std::string {
             const std::string full = dir_ + "/voll";
             fs::create_directory(full);
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", full.c_str(), "tmpfs", 0, "nr_inodes=2,size=64k") != 0) {
                 return "";
             }
             Write(full + "/Pavona2.ini", "[Daten]\r\nx=1\r\n");  // the last inode
             return full;
         },
         "kein Platz mehr auf dem Datenträger"},
        {"an immutable directory",
         [&]() -> std::string {
             const std::string fixed = dir_ + "/fest";
             fs::create_directory(fixed);
             Write(fixed + "/Pavona2.ini", "[Daten]\r\nx=1\r\n");
             const int fd = ::open(fixed.c_str(), O_RDONLY | O_DIRECTORY);
             int flags = 0;
             const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                              (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
             ::close(fd);
             return set ? fixed : "";
         },
         "keine Berechtigung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 77: cannot be made here.
        const int status = InChild([&] {
            const std::string dir = c.make();
            if (dir.empty()) {
                return 77;
            }
            const std::string path = dir + "/Pavona2.ini";
            const std::string message =
                "Die Sperrdatei " + path + ".lock kann nicht angelegt werden: " + c.reason;
            const std::string before = read(path);
            const bool saved =
                ErrorOf([&] { ProfileFile(path).WriteString("Daten", "y", "2"); }) == message;
            return saved && read(path) == before ? 0 : 1;
        });
        if (status != 77) {
            EXPECT_EQ(status, 0);
        }
        const std::string fixed = dir_ + "/fest";
        if (fs::exists(fixed)) {
            const int fd = ::open(fixed.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
    }
}

}  // namespace
