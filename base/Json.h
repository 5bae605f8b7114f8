#pragma once
// A JSON writer for the programs' results: objects and arrays opened and closed by hand, two
// spaces of indent per level, keys in the order written, UTF-8 passed through.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::base {

class Json {
  public:
    void Open(char bracket);
    void Close(char bracket);
    void Key(std::string_view key);
    void Value(std::string_view text);
    void Value(const char* text) { Value(std::string_view(text)); }
    void Value(const std::string& text) { Value(std::string_view(text)); }
    void Value(bool value);
    void Value(int value);
    void Value(long value);
    void Value(long long value);
    // Non-finite numbers are written as null.
    void Value(double value);
    template <typename T>
    void Value(const std::optional<T>& value) {
        if (value) {
            Value(*value);
        } else {
            Null();
        }
    }
    void Null();
    template <typename T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }
    std::string Text() const { return out_ + '\n'; }

  private:
    void Separate();
    void Indent();
    void String(std::string_view text);

    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

}  // namespace pavona::base
