#pragma once
// The errors of the settings file's access, each with its German message.

#include <string_view>

#include "engine/Errors.h"

namespace pavona::settings {

// A failure of the settings file's access, the kind the user is told of also when the program
// closes.
class FileFailure : public Error {
  public:
    using Error::Error;
};

// "Kann nicht nach %s schreiben"
class WriteError : public FileFailure {
  public:
    explicit WriteError(std::string_view path)
        : FileFailure(FormatMessage("Kann nicht nach %s schreiben", path)) {}
};

// The same, when the path names no file at all (a directory, a device): there are no settings
// to lose.
class NotAFileError : public WriteError {
  public:
    using WriteError::WriteError;
};

// "Kann Datei %s nicht öffnen"
class OpenError : public FileFailure {
  public:
    explicit OpenError(std::string_view path)
        : FileFailure(FormatMessage("Kann Datei %s nicht öffnen", path)) {}
};

// "Kann Datei %s nicht erstellen"
class CreateError : public FileFailure {
  public:
    explicit CreateError(std::string_view path)
        : FileFailure(FormatMessage("Kann Datei %s nicht erstellen", path)) {}
};

// "%s ist gesperrt": another writer holds the lock longer than a write waits.
class LockedError : public FileFailure {
  public:
    explicit LockedError(std::string_view path)
        : FileFailure(FormatMessage("%s ist gesperrt", path)) {}
};

// "Die Sperrdatei %s ist unbrauchbar": at the lock path is no regular file of the user's.
class LockFileError : public FileFailure {
  public:
    explicit LockFileError(std::string_view lockPath)
        : FileFailure(FormatMessage("Die Sperrdatei %s ist unbrauchbar", lockPath)) {}
};

// "Die Sperrdatei %s kann nicht angelegt werden: <reason>": nothing stands at the lock path, but
// the directory takes no file for another reason than the user's permission (an immutable
// directory, no free inode, a loop of links in the path).
class LockCreateError : public FileFailure {
  public:
    LockCreateError(std::string_view lockPath, int errorNumber)
        : FileFailure(FormatMessage("Die Sperrdatei %s kann nicht angelegt werden", lockPath) +
                      ": " + base::Reason(errorNumber)) {}
};

}  // namespace pavona::settings
