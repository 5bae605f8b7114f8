#pragma once
// What the tests of pavona-auswertung share: the fixtures (tests/tournament/Data.h) and the
// program run in-process.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/auswertung/Program.h"
#include "tests/tournament/Data.h"

namespace pavona::auswertung::testing {

using tournament::testing::CsvTable;
using tournament::testing::DataPath;
using tournament::testing::PlayerLine;
using tournament::testing::ReadData;
using tournament::testing::ReadText;
using tournament::testing::ScratchDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Main with the arguments; fixture names are given as "@name".
inline Outcome RunProgram(std::vector<std::string> arguments) {
    for (std::string& a : arguments) {
        if (a.starts_with("@")) {
            a = DataPath(a.substr(1));
        }
    }
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    Outcome o;
    o.status = Main(views, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

}  // namespace pavona::auswertung::testing
