#pragma once
// The profile format in memory: the lines of Pavona2.ini, looked up and changed with the rules of
// the Windows profile functions. Lines this code does not change are kept byte for byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pavona::settings::ini {

inline constexpr std::size_t kMaxNameChars = 127;
inline constexpr std::size_t kMaxValueChars = 255;

bool IsValidUtf8(std::string_view text);
// Valid UTF-8 sequences are kept; every other byte is read as Windows-1252.
std::string ToValidUtf8(std::string_view text);

// At most `count` characters; a UTF-8 character is never split.
std::string_view CutChars(std::string_view text, std::size_t count);
// A section or key name as the format sees it: trimmed, cut to 127 characters, trimmed again.
std::string_view NormalizeName(std::string_view name);
// Whether a name can stand as a section or key: not empty; a section without "]", a key without
// "=" and not beginning with "[" or ";"; neither with a line break.
bool CanHoldSection(std::string_view section);
bool CanHoldKey(std::string_view key);
// Equal without regard to case, for ASCII and the Latin letters with accents and umlauts.
bool NamesEqual(std::string_view a, std::string_view b);

class Document {
  public:
    // The file's bytes; lines that are not valid UTF-8 are read as Windows-1252.
    static Document Parse(std::string_view bytes);
    // The same, taking over the bytes instead of copying them.
    static Document ParseOwned(std::string&& bytes);
    // The file's bytes as they are to be written (UTF-8).
    std::string Text() const;
    // The size of Text(), and whether its bytes from offset on begin with these.
    std::size_t TextSize() const { return bom_.size() + text_.size(); }
    bool HoldsAt(std::size_t offset, std::string_view bytes) const;

    // The trimmed value of the first matching key in the first matching section.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    // The key names of the first matching section, in file order.
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the key's value in place (keeping its spelling), or adds the key at the end of
    // its section, or adds the section at the end. False when nothing changed. Section and key
    // must pass CanHoldSection and CanHoldKey; line breaks in the value become blanks.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the first matching key's line. False when there was none.
    bool RemoveKey(std::string_view section, std::string_view key);

    // Slots of the index looked at since the parse, building and finding (for the tests: a
    // file's names must not make this grow with the square of their number).
    std::size_t IndexProbes() const;

  private:
    // Open addressing over entry numbers; the entries live in sections_ and keys_. A slot holds
    // 32 bits of the hash and the entry's number plus one (0: free), so that probing and growing
    // need not look at the lines.
    class Slots {
      public:
        template <class Matches>
        std::optional<std::uint32_t> Find(std::uint64_t hash, const Matches& matches) const;
        void Add(std::uint32_t entry, std::uint64_t hash);
        void Clear();
        std::size_t Probes() const { return probes_; }

      private:
        void Place(std::uint64_t slot);
        std::vector<std::uint64_t> slots_;
        std::size_t count_ = 0;
        mutable std::size_t probes_ = 0;
    };
    // Only the first section of each name is ever looked at; its keys are indexed.
    struct Section {
        std::size_t header;      // offset of the header line in text_
        std::size_t end;         // offset of the next header line of any name, or text_'s end
        std::uint32_t firstKey;  // its keys in keys_
        std::uint32_t endKey;
    };
    void Index() const;
    void IndexAppended(std::size_t oldEnd, std::size_t header, std::size_t keyLine);
    std::string_view LineAt(std::size_t offset) const;
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t section, std::string_view key) const;

    std::string bom_;
    std::string text_;  // valid UTF-8, without the BOM
    // Rebuilt after each change, on the next look-up; a parsed document that is not changed may
    // be read from several threads.
    mutable bool stale_ = false;
    mutable std::vector<Section> sections_;
    mutable std::vector<std::size_t> keys_;  // offsets of the key lines
    mutable Slots sectionSlots_;
    mutable Slots keySlots_;
};

}  // namespace pavona::settings::ini
