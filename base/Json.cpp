/*
 * Builds JSON text by appending to one string as the caller goes, so nothing written can be
 * changed later. A stack with one flag per open bracket tells whether the next item is the first
 * at its level. Keys and values go through the same step for comma, line break and indent, which a
 * value right after a key skips.
 */
#include "base/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pavona::base {

void Json::Open(char bracket) {
    Separate();
    out_ += bracket;
    first_.push_back(true);
}

// Needs an open bracket. The flag is popped before indenting, so the closing bracket lines up with
// the outer level; an empty pair stays together as "{}".
void Json::Close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) {
        out_ += '\n';
        Indent();
    }
    out_ += bracket;
}

void Json::Key(std::string_view key) {
    Separate();
    String(key);
    out_ += ": ";
    afterKey_ = true;
}

void Json::Value(std::string_view text) {
    Separate();
    String(text);
}

void Json::Value(bool value) {
    Separate();
    out_ += value ? "true" : "false";
}

void Json::Value(int value) {
    Value(static_cast<long long>(value));
}

void Json::Value(long value) {
    Value(static_cast<long long>(value));
}

void Json::Value(long long value) {
    Separate();
    out_ += std::to_string(value);
}

void Json::Value(double value) {
    Separate();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    // The shortest digits that read back as the same double, with a point in any locale: 1.0 gives
    // "1". 32 bytes hold the longest such form.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
}

void Json::Null() {
    Separate();
    out_ += "null";
}

void Json::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // An empty stack means the outermost value, which gets no line break before it.
    if (first_.empty()) {
        return;
    }
    if (!first_.back()) {
        out_ += ',';
    }
    first_.back() = false;
    out_ += '\n';
    Indent();
}

void Json::Indent() {
    out_.append(first_.size() * 2, ' ');
}

void Json::String(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
        // Unsigned, since a UTF-8 byte in a signed char would be negative and pass for a control
        // character.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (b < 0x20 || b == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", b);
                    out_ += buffer;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace pavona::base
