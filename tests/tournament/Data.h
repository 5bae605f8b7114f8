#pragma once
// What the tests of the tournament files share: the fixtures of tests/app/data, a scratch
// directory, TRF player lines, the CSV report as a table.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::tournament::testing {

inline std::string DataPath(std::string_view name) {
    return std::string(PAVONA_TEST_DATA) + "/" + std::string(name);
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string ReadData(std::string_view name) {
    return ReadText(DataPath(name));
}

// A fresh directory for the files one test writes, removed with everything in it at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "auswertung-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // The path of a file in it, written with the text when one is given.
    std::string File(const std::string& name, const std::string* text = nullptr) const {
        const std::string path = (path_ / name).string();
        if (text != nullptr) {
            std::ofstream(path, std::ios::binary) << *text;
        }
        return path;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        return File(name, &text);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A TRF player line: start number, name and rating in their columns, then each round's
// "opponent colour result" entry (e.g. {"   2 w 1"}) from column 92, ten columns apart.
inline std::string PlayerLine(int startNumber, const std::string& name, int rating,
                              const std::vector<std::string>& rounds) {
    char head[128];
    std::snprintf(head, sizeof head, "001 %4d m    %-33s %4s GER", startNumber, name.c_str(),
                  rating > 0 ? std::to_string(rating).c_str() : "");
    std::string line = head;
    line.resize(91, ' ');
    for (const std::string& r : rounds) {
        line += r + "  ";
    }
    return line + "\n";
}

// The CSV output by player name and column name, and the tournament's data of its head by name.
class CsvTable {
  public:
    explicit CsvTable(std::string text) {
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.erase(0, 3);
        }
        // The head: name;value lines up to an empty line.
        std::size_t start = 0;
        while (start < text.size() && !text.substr(start).starts_with("\r\n")) {
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            const std::string line = text.substr(start, end - start);
            const std::size_t semi = line.find(';');
            head_[line.substr(0, semi)] =
                semi == std::string::npos ? std::string() : line.substr(semi + 1);
            start = end + 2;
        }
        start += 2;
        std::vector<std::vector<std::string>> rows;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            const std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 2;
            std::vector<std::string> fields;
            std::size_t f = 0;
            while (true) {
                const std::size_t semi = line.find(';', f);
                fields.push_back(line.substr(f, semi - f));
                if (semi == std::string::npos) {
                    break;
                }
                f = semi + 1;
            }
            rows.push_back(std::move(fields));
        }
        for (std::size_t c = 0; !rows.empty() && c < rows[0].size(); ++c) {
            columns_[rows[0][c]] = c;
        }
        for (std::size_t r = 1; r < rows.size(); ++r) {
            byName_[rows[r].at(1)] = rows[r];
        }
    }
    // "?" when the player or the column is missing, so that the failure shows it.
    std::string operator()(const std::string& name, const std::string& column) const {
        const auto row = byName_.find(name);
        const auto col = columns_.find(column);
        if (row == byName_.end() || col == columns_.end() || col->second >= row->second.size()) {
            return "?";
        }
        return row->second[col->second];
    }
    std::size_t size() const { return byName_.size(); }
    // The value of a head line ("Regelwerk" gives "DWZ ab 8.6.2026;wo-2026"); "?" when none.
    std::string Head(const std::string& name) const {
        const auto it = head_.find(name);
        return it == head_.end() ? "?" : it->second;
    }

  private:
    std::map<std::string, std::string> head_;
    std::map<std::string, std::size_t> columns_;
    std::map<std::string, std::vector<std::string>> byName_;
};

}  // namespace pavona::tournament::testing
