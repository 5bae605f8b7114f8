/*
 * Gives each test an empty directory of its own, made before the test and removed with its
 * contents afterwards, with helpers that build paths in it, write and read files as raw bytes and
 * list its entries.
 */
#pragma once
// A fresh temporary directory per test, and its files read and written whole.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Scratch : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pavona-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so pattern holds the real name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string At(std::string_view name) const { return dir_ + "/" + std::string(name); }
    static void Put(const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::optional<std::string> Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};
