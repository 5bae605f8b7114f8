/*
 * Walks a program's arguments one at a time and turns what its body throws into a message and
 * status 2. Next loads one argument into the members the accessors read, and TakeValue may move
 * the same cursor on, so an option's value has to be taken before Next is called again. The views
 * point into the caller's strings, which must outlive them.
 */
#include "app/CommandLine.h"

#include <new>

#include "engine/Errors.h"

namespace pavona::app {

CommandLine::CommandLine(std::span<const std::string_view> arguments) : arguments_(arguments) {}

bool CommandLine::Next() {
    // A second "--" is not swallowed; it comes out as a positional argument.
    if (!endOfOptions_ && next_ < arguments_.size() && arguments_[next_] == "--") {
        endOfOptions_ = true;
        ++next_;
    }
    if (next_ >= arguments_.size()) {
        return false;
    }
    text_ = name_ = arguments_[next_++];
    inlineValue_.reset();
    positional_ = endOfOptions_ || !text_.starts_with('-') || text_ == "-";
    if (!positional_ && text_.starts_with("--")) {
        // With --db=a=b the name is --db and the value a=b; -p=x keeps its whole text as name.
        if (const auto eq = text_.find('='); eq != std::string_view::npos) {
            name_ = text_.substr(0, eq);
            inlineValue_ = text_.substr(eq + 1);
        }
    }
    return true;
}

bool CommandLine::Positional() const {
    return positional_;
}

std::optional<std::string_view> CommandLine::TakeValue() {
    if (inlineValue_) {
        return inlineValue_;
    }
    if (next_ >= arguments_.size()) {
        return std::nullopt;
    }
    return arguments_[next_++];
}

std::string CommandLine::MissingValue(std::string_view name) {
    return "Zur Option " + std::string(name) + " fehlt der Wert";
}

std::string CommandLine::FileName(std::string_view name) {
    const std::string_view value = Value<base::UsageError>(name);
    if (value.empty()) {
        throw base::UsageError(FormatMessage("Zur Option %s fehlt der Dateiname", name));
    }
    return std::string(value);
}

int ReportingErrors(std::string_view program, std::ostream& err, const std::function<int()>& body) {
    // std::bad_alloc is a std::exception too, so its handler has to stand first.
    try {
        return body();
    } catch (const base::UsageError& e) {
        err << program << ": " << e.what() << " (Aufruf siehe „" << program << " --help“)\n";
    } catch (const Error& e) {
        err << program << ": " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        err << program << ": nicht genug Arbeitsspeicher\n";
    } catch (const std::exception& e) {
        err << program << ": unerwarteter Fehler: " << e.what() << '\n';
    }
    return 2;
}

}  // namespace pavona::app
