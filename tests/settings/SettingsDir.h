#pragma once
// A fresh temporary directory per test, holding the test's own Pavona2.ini.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/ProfileFile.h"
#include "tests/Nobody.h"

// Runs `child` in a forked process and returns its exit status, or -signal when killed.
inline int InChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = child();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return 255;
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// Root ignores permission bits: then the check runs in a child process as the user "nobody".
// True when the check passed.
inline bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    return InChild([&check] { return BecomeNobody() && check() ? 0 : 1; }) == 0;
}

class SettingsDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pavona-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = pavona::settings::SettingsPath(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    void WriteFile(std::string_view bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::optional<std::string> ReadFile() const {
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the directory besides the file itself (temporary files left behind).
    std::vector<std::string> Strays() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            if (entry.path().filename() != pavona::settings::kFileName) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    pavona::settings::ProfileFile Profile() const { return pavona::settings::ProfileFile(path_); }

    std::string dir_;
    std::string path_;
};
