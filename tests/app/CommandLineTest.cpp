// The walk over the arguments the programs share: which argument is an option, which one its
// value and which one positional.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::app {
namespace {

// The walk as text: "o:NAME" for an option, "=VALUE" after one that takes a value (--v, -v), "=?"
// when that is missing; "p:TEXT" for a positional argument.
std::string Walk(const std::vector<std::string_view>& arguments) {
    std::string trace;
    CommandLine line(arguments);
    while (line.Next()) {
        trace += trace.empty() ? "" : " ";
        if (line.Positional()) {
            trace += "p:" + std::string(line.Text());
            continue;
        }
        trace += "o:" + std::string(line.Name());
        if (line.Name() == "--v" || line.Name() == "-v") {
            const auto value = line.TakeValue();
            trace += value ? "=" + std::string(*value) : "=?";
        } else if (line.HasInlineValue()) {
            trace += "(=" + std::string(*line.TakeValue()) + ")";
        }
    }
    return trace;
}

TEST(CommandLine, SplitsOptionsValuesAndPositionals) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string walk;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"a", "-", "-x", "--y"}, "p:a p:- o:-x o:--y"},
        // An empty value after '=' is a value; a missing one is not.
        {{"--v="}, "o:--v="},
        {{"--v"}, "o:--v=?"},
        {{"--v=a=b", "c"}, "o:--v=a=b p:c"},
        // The next argument is the value whatever it looks like.
        {{"--v", "--", "-x"}, "o:--v=-- o:-x"},
        {{"-v", "-x", "a"}, "o:-v=-x p:a"},
        // Only long options carry a value after '='.
        {{"-v=a"}, "o:-v=a"},
        {{"--x=a", "b"}, "o:--x(=a) p:b"},
        // After "--" everything is positional, a second "--" and "--v" too.
        {{"--", "-x", "--", "--v=a", "-"}, "p:-x p:-- p:--v=a p:-"},
        {{"a", "--"}, "p:a"},
        // "--=a" is no end of the options.
        {{"--=a", "-x"}, "o:--(=a) o:-x"},
    };
    for (const Case& c : cases) {
        std::string given;
        for (const std::string_view argument : c.arguments) {
            given += " " + std::string(argument);
        }
        EXPECT_EQ(Walk(c.arguments), c.walk) << given;
    }
}

// A file option's value through a program's edge: both programs word a missing or an empty one
// alike and point to their own help.
TEST(CommandLine, AFileNameIsNeitherMissingNorEmpty) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"--db", "listen.sqlite"}, "listen.sqlite"},
        {{"--db=listen.sqlite"}, "listen.sqlite"},
        {{"--db"},
         "pavona-liste: Zur Option --db fehlt der Wert (Aufruf siehe „pavona-liste --help“)\n"},
        {{"--db="},
         "pavona-liste: Zur Option --db fehlt der Dateiname (Aufruf siehe „pavona-liste "
         "--help“)\n"},
        {{"--db", ""},
         "pavona-liste: Zur Option --db fehlt der Dateiname (Aufruf siehe „pavona-liste "
         "--help“)\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        std::string value;
        const int status = ReportingErrors("pavona-liste", err, [&] {
            CommandLine line(c.arguments);
            while (line.Next()) {
                value = line.FileName("--db");
            }
            return 0;
        });
        EXPECT_EQ(status == 0 ? value : err.str(), c.err);
    }
}

}  // namespace
}  // namespace pavona::app
