#pragma once
// What the program does at start before it creates the windows.

#include <string>

namespace pavona::app {

// The settings directory a --settings-dir value names: created when missing and handed to the
// windows. One that cannot be used is reported on standard error and in the error box; then
// false, and the program ends.
bool ChooseSettingsDir(const std::string& value);

// A command-line error: the message on standard error; the exit status.
int CommandLineError(const std::string& message);

}  // namespace pavona::app
