#pragma once
// One walk over a program's arguments: its options, a long option's value after '=', the end of
// the options "--" and the positional arguments. What the options mean and what the program says
// about them stay with each program. Plain C++.

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace pavona::app {

class CommandLine {
  public:
    explicit CommandLine(std::span<const std::string_view> arguments);

    // Steps to the next argument; false after the last. A "--" is taken here: every argument
    // after it is positional.
    bool Next();

    // A word, "-" or anything after "--"; else an option.
    bool Positional() const;
    // The argument as given.
    std::string_view Text() const { return text_; }
    // An option's name: a long option ("--name=value") up to its first '=', else the argument.
    std::string_view Name() const { return name_; }
    // Whether the option came with "=value", an empty one too.
    bool HasInlineValue() const { return inlineValue_.has_value(); }
    // The value after '=', else the next argument, whatever it is, which is then taken; none when
    // neither is there.
    std::optional<std::string_view> TakeValue();
    // The same; without a value throws Error("Zur Option <name> fehlt der Wert").
    template <class Error>
    std::string_view Value(std::string_view name) {
        if (const auto value = TakeValue()) {
            return *value;
        }
        throw Error(MissingValue(name));
    }

    // The value of an option that names a file (--db DATEI); without one, or an empty one,
    // throws base::UsageError.
    std::string FileName(std::string_view name);

    static std::string MissingValue(std::string_view name);

  private:
    std::span<const std::string_view> arguments_;
    std::size_t next_ = 0;
    bool endOfOptions_ = false;
    bool positional_ = false;
    std::string_view text_;
    std::string_view name_;
    std::optional<std::string_view> inlineValue_;
};

// A command-line program's edge: runs its body and returns the body's status; an error ends the
// program with "program: message" on err and status 2, a base::UsageError with
// "(Aufruf siehe „program --help“)" after it.
int ReportingErrors(std::string_view program, std::ostream& err, const std::function<int()>& body);

// A program's whole run inside ReportingErrors: the arguments parsed, "--help" and "--version"
// answered on out (status 0), else `run` with the options (status 0 when it returns).
template <class Parse, class Run>
int RunProgram(std::string_view program, std::span<const std::string_view> arguments,
               std::ostream& out, std::ostream& err, Parse parse, std::string (*help)(),
               std::string (*version)(), Run run) {
    return ReportingErrors(program, err, [&] {
        const auto options = parse(arguments);
        if (options.help) {
            out << help();
            return 0;
        }
        if (options.version) {
            out << version();
            return 0;
        }
        run(options);
        return 0;
    });
}

}  // namespace pavona::app
