#pragma once
// The errors the user meets: a file that cannot be read or written, a flaw at a place in an
// input file, a wrong command line. Each carries its German message.

#include <stdexcept>
#include <string>
#include <string_view>

namespace pavona::base {

// Every error the user can meet; its text is the German message shown at the edge.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Replaces the first "%s" of a message with the given text.
std::string FormatMessage(std::string_view pattern, std::string_view text);

// A flaw in an input file: "turnier.trf: Zeile 17, Spalte 92: …". Line and column count from 1;
// a column of 0 leaves the column out, a line of 0 both (a flaw of the whole file).
class InputError : public Error {
  public:
    InputError(std::string_view file, int line, int column, std::string_view message);
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& detail() const { return detail_; }

  private:
    int line_;
    int column_;
    std::string detail_;
};

// A file that cannot be opened, read or written: the pattern's "%s" names the file, the reason
// follows ("Die Datei „x.trf“ kann nicht gelesen werden: nicht gefunden").
class FileError : public Error {
  public:
    FileError(std::string_view pattern, std::string_view path, int errorNumber);
};

// A command line the program does not understand. The program's edge names the program and
// points to its help ("(Aufruf siehe „pavona-liste --help“)").
class UsageError : public Error {
  public:
    using Error::Error;
};

// "turnier.trf: Zeile 17, Spalte 92: message", as InputError words it; for notices that name a
// place but stop nothing.
std::string AtPlace(std::string_view file, int line, int column, std::string_view message);

// The German reason for a system error number ("nicht gefunden", "keine Berechtigung", …), as
// FileError words it.
std::string Reason(int errorNumber);

// "„text“": a text quoted the German way for messages.
std::string Quoted(std::string_view text);

}  // namespace pavona::base

namespace pavona {
// The program's one error type, caught at every edge.
using base::Error;
using base::FormatMessage;
}  // namespace pavona
