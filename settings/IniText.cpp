/*
 * Holds an INI file as one UTF-8 string and answers look-ups through an index of line offsets. A
 * look-up normalizes and hashes the name, probes a slot table, then reads the name again from its
 * line in the text to confirm the match. FindSection brings a stale index up to date, so it must
 * run before FindKey. Edits change the text directly and mark the index stale, except that an
 * appended section is added to the index in place. Views handed out point into the text and end
 * with the next edit.
 */
#include "settings/IniText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <random>

#include "base/Text.h"
#include "base/Utf8.h"

namespace pavona::settings::ini {

namespace {

// Marks a byte that starts no valid UTF-8 sequence; lies above every real character.
constexpr char32_t kInvalidBase = 0x110000;

// The character at i (advancing i), or kInvalidBase + byte for a byte that starts no valid
// sequence (overlong forms and surrogates included).
char32_t NextChar(std::string_view s, std::size_t& i) {
    // Callers keep i below s.size(), because the fallback reads rest[0].
    const std::string_view rest = s.substr(i);
    const std::size_t n = text::Utf8Length(rest);
    if (n == 0) {
        ++i;
        return kInvalidBase + static_cast<unsigned char>(rest[0]);
    }
    i += n;
    return text::DecodeUtf8(rest, n);
}

// A byte that is no UTF-8 is read as Windows-1252; the five bytes it leaves undefined become the
// C1 controls of the same number.
char32_t FromCp1252(unsigned char c) {
    return text::FromCp1252(c).value_or(c);
}

// Lower case for ASCII and the Latin letters with accents and umlauts (Latin-1, Latin
// Extended-A, the Romanian comma letters, capital sharp s).
char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    // Example: 0xC9 becomes 0xE9.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c == 0x1E9E) {
        return 0xDF;
    }
    // In these blocks capital and small letter are neighbours, but which parity is the capital
    // changes from block to block: 0x100 folds to 0x101, while 0x141 folds to 0x142. The gaps
    // between the ranges, such as 0x130 and 0x131, hold characters that do not pair this way and
    // stay as they are.
    const bool even = c % 2 == 0;
    if ((c >= 0x100 && c <= 0x12F && even) || (c >= 0x132 && c <= 0x137 && even) ||
        (c >= 0x139 && c <= 0x148 && !even) || (c >= 0x14A && c <= 0x177 && even) ||
        (c >= 0x179 && c <= 0x17E && !even) || (c >= 0x218 && c <= 0x21B && even)) {
        return c + 1;
    }
    return c;
}

// Spaces, tabs and stray carriage returns around a line's parts are no part of them; a line
// feed never reaches here (lines end at it, and Set writes one line).
using base::Trim;

enum class Kind { Section, Key, Other };

// Both views point into the line given to Classify, so they last no longer than its text.
struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;   // normalized
    std::string_view value;  // trimmed, keys only
};

// The order of the tests decides: a line that begins with "[" is never a key, so "[a=b" without a
// closing bracket is Other. The first "]" ends a section name and the first "=" ends a key, so
// "a=b=c" is key "a" with value "b=c".
Parsed Classify(std::string_view text) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';') {
        return {};
    }
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {Kind::Section, NormalizeName(t.substr(1, close - 1)), {}};
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    const std::string_view key = NormalizeName(text.substr(0, eq));
    if (key.empty()) {
        return {};
    }
    return {Kind::Key, key, Trim(text.substr(eq + 1))};
}

// A value stays on its one line and in UTF-8, whatever the caller hands over.
std::string OneLine(std::string_view text) {
    // Each break character becomes its own blank, so a CR LF pair leaves two.
    std::string s = ToValidUtf8(text);
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Runs of ASCII eight bytes at a time: a settings file is mostly ASCII.
        std::uint64_t word = 0;
        // memcpy reads the word at any alignment, and the mask tests the top bit of all eight
        // bytes. When none is set, all eight are whole characters and i still stands on a
        // character start. Fewer than eight remaining bytes go one character at a time.
        if (i + 8 <= text.size() && (std::memcpy(&word, text.data() + i, 8), true) &&
            (word & 0x8080808080808080ULL) == 0) {
            i += 8;
            continue;
        }
        if (NextChar(text, i) >= kInvalidBase) {
            return false;
        }
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextChar(text, i);
        // Subtracting the base gives back the raw byte. A lone 0xE9 comes out as U+00E9, two bytes
        // in UTF-8, so the result can be longer than the input.
        if (c >= kInvalidBase) {
            text::AppendUtf8(out, FromCp1252(static_cast<unsigned char>(c - kInvalidBase)));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

// A byte that is no valid UTF-8 counts as one character, just as ToValidUtf8 turns it into one.
// Cutting before or after that conversion therefore keeps the same characters.
std::string_view CutChars(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else {
            NextChar(text, i);
        }
    }
    return text.substr(0, i);
}

std::string_view NormalizeName(std::string_view name) {
    // The second trim matters when the cut falls behind a blank inside the name: without it the
    // shortened name would end in that blank.
    return Trim(CutChars(Trim(name), kMaxNameChars));
}

bool CanHoldSection(std::string_view section) {
    const std::string_view name = NormalizeName(section);
    return !name.empty() && name.find_first_of("]\r\n") == std::string_view::npos;
}

bool CanHoldKey(std::string_view key) {
    const std::string_view name = NormalizeName(key);
    // A key "a=b" would be read back as key "a", and one that begins with "[" or ";" as no key at
    // all. The test for an empty name comes first because front() needs a character.
    return !name.empty() && name.find_first_of("=\r\n") == std::string_view::npos &&
           name.front() != '[' && name.front() != ';';
}

// Two offsets are needed because equal letters can differ in length: capital sharp s takes three
// bytes, the small one two. The final test rejects a name that is only the beginning of the other.
bool NamesEqual(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextChar(a, i)) != FoldCase(NextChar(b, j))) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

namespace {

// SipHash-1-3 under a key drawn once per process: names that a file crafts to fall on one slot
// of the index would need the key.
class NameHasher {
  public:
    NameHasher() {
        // The static is set up once even if several threads hash at the same time, so hashes from
        // different hashers can be compared. Each half of the key joins two 32-bit draws.
        static const std::array<std::uint64_t, 2> key = [] {
            std::random_device random;
            std::array<std::uint64_t, 2> k{};
            for (auto& part : k) {
                part = static_cast<std::uint64_t>(random()) << 32 | random();
            }
            return k;
        }();
        v0_ = key[0] ^ 0x736f6d6570736575ULL;
        v1_ = key[1] ^ 0x646f72616e646f6dULL;
        v2_ = key[0] ^ 0x6c7967656e657261ULL;
        v3_ = key[1] ^ 0x7465646279746573ULL;
    }
    void AddByte(unsigned char b) {
        // Bytes fill the word from its low end: 0x61 then 0x62 gives 0x6261. The eighth byte
        // completes the word, which is mixed in and emptied.
        word_ |= static_cast<std::uint64_t>(b) << (8 * (length_ % 8));
        if (++length_ % 8 == 0) {
            Compress(word_);
            word_ = 0;
        }
    }
    void AddWord(std::uint64_t w) {
        for (int i = 0; i < 8; ++i) {
            AddByte(static_cast<unsigned char>(w >> (8 * i)));
        }
    }
    // The case-folded characters, as UTF-8 so that the bytes stand for one text only.
    void AddName(std::string_view name) {
        std::string folded;
        for (std::size_t i = 0; i < name.size();) {
            const auto c = static_cast<unsigned char>(name[i]);
            // This shortcut must fold exactly as FoldCase does for ASCII, or names that NamesEqual
            // accepts would hash apart and not be found.
            if (c < 0x80) {
                AddByte(c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c);
                ++i;
                continue;
            }
            folded.clear();
            text::AppendUtf8(folded, FoldCase(NextChar(name, i)));
            for (const char f : folded) {
                AddByte(static_cast<unsigned char>(f));
            }
        }
    }
    std::uint64_t Finish() {
        // At most seven bytes are pending here, so the top byte is free for the length. This
        // changes the state, so a hasher gives one result and is then done.
        Compress(word_ | static_cast<std::uint64_t>(length_ & 0xFF) << 56);
        v2_ ^= 0xFF;
        Round();
        Round();
        Round();
        return v0_ ^ v1_ ^ v2_ ^ v3_;
    }

  private:
    // bits must lie between 1 and 63; a shift by 64 would be undefined.
    static std::uint64_t Rotate(std::uint64_t x, int bits) { return x << bits | x >> (64 - bits); }
    void Round() {
        v0_ += v1_;
        v1_ = Rotate(v1_, 13) ^ v0_;
        v0_ = Rotate(v0_, 32);
        v2_ += v3_;
        v3_ = Rotate(v3_, 16) ^ v2_;
        v0_ += v3_;
        v3_ = Rotate(v3_, 21) ^ v0_;
        v2_ += v1_;
        v1_ = Rotate(v1_, 17) ^ v2_;
        v2_ = Rotate(v2_, 32);
    }
    void Compress(std::uint64_t m) {
        v3_ ^= m;
        Round();
        v0_ ^= m;
    }

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t word_ = 0;
    std::size_t length_ = 0;
};

// Names equal for NamesEqual hash alike.
std::uint64_t NameHash(std::string_view name) {
    NameHasher h;
    h.AddName(name);
    return h.Finish();
}

// The section's number goes in first, so the same key name in two sections gets different hashes
// and one table serves all sections. The numbers hold only until the index is rebuilt.
std::uint64_t KeyHash(std::size_t section, std::string_view name) {
    NameHasher h;
    h.AddWord(section);
    h.AddName(name);
    return h.Finish();
}

std::uint32_t EntryNumber(std::size_t index) {
    // The largest number let through is 0xFFFFFFFD, so that number + 1, as stored in a slot or in
    // endKey, still fits 32 bits.
    if (index >= 0xFFFFFFFEu) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint32_t>(index);
}

}  // namespace

// The probe ends at the first free slot; Add keeps at least half of them free, so there is always
// one. Equal tags do not prove equal names, so matches decides by reading the line, and only for
// slots whose tag agrees.
template <class Matches>
std::optional<std::uint32_t> Document::Slots::Find(std::uint64_t hash,
                                                   const Matches& matches) const {
    if (slots_.empty()) {
        return std::nullopt;
    }
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // The table's size is a power of two, so the mask wraps the position around.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        ++probes_;
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            return std::nullopt;
        }
        const auto entry = static_cast<std::uint32_t>(slot) - 1;
        if (static_cast<std::uint32_t>(slot >> 32) == tag && matches(entry)) {
            return entry;
        }
    }
}

void Document::Slots::Add(std::uint32_t entry, std::uint64_t hash) {
    // The table starts with 16 slots and doubles before it would be more than half full: eight
    // entries fit in 16, the ninth makes it 32. Old slots carry their tag and are placed again
    // without hashing names. Duplicates are not looked for here; Index calls Find first.
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<std::uint64_t> old(std::max<std::size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        for (const std::uint64_t slot : old) {
            if (slot != 0) {
                Place(slot);
            }
        }
    }
    // The low half of the hash gives way to the entry's number plus one, so an occupied slot is
    // never 0, even for entry 0.
    Place((hash >> 32 << 32) | (entry + 1u));
    ++count_;
}

void Document::Slots::Place(std::uint64_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::uint32_t>(slot >> 32) & mask;
    while (slots_[i] != 0) {
        ++probes_;
        i = (i + 1) & mask;
    }
    slots_[i] = slot;
}

// The probe counter stays, since it counts across rebuilds.
void Document::Slots::Clear() {
    slots_.clear();
    count_ = 0;
}

Document Document::Parse(std::string_view bytes) {
    return ParseOwned(std::string(bytes));
}

Document Document::ParseOwned(std::string&& bytes) {
    Document doc;
    std::string_view rest = bytes;
    if (rest.starts_with(kBom)) {
        doc.bom_ = kBom;
        rest.remove_prefix(kBom.size());
    }
    // A valid sequence never spans a line end, so converting the whole text converts each line.
    if (!IsValidUtf8(rest)) {
        // rest points into bytes, so the bytes can be moved only when nothing reads rest
        // afterwards. With a byte order mark the remainder has to be copied.
        doc.text_ = ToValidUtf8(rest);
    } else if (doc.bom_.empty()) {
        doc.text_ = std::move(bytes);
    } else {
        doc.text_ = std::string(rest);
    }
    // Index returns at once unless the flag is set. Building here leaves nothing to rebuild for
    // look-ups in a document that is not changed.
    doc.stale_ = true;
    doc.Index();
    return doc;
}

std::size_t Document::IndexProbes() const {
    return sectionSlots_.Probes() + keySlots_.Probes();
}

std::string Document::Text() const {
    return bom_ + text_;
}

bool Document::HoldsAt(std::size_t offset, std::string_view bytes) const {
    // Subtracting from the size, after offset is known to lie within it, avoids the overflow that
    // offset + bytes.size() could have.
    if (offset > TextSize() || bytes.size() > TextSize() - offset) {
        return false;
    }
    const std::string_view bom = bom_;
    if (offset < bom.size()) {
        const std::size_t n = std::min(bytes.size(), bom.size() - offset);
        if (bytes.substr(0, n) != bom.substr(offset, n)) {
            return false;
        }
        bytes.remove_prefix(n);
        offset += n;
    }
    return bytes == std::string_view(text_).substr(offset - bom.size(), bytes.size());
}

// The line starting at offset, without its line end; a CR before the LF belongs to the end.
std::string_view Document::LineAt(std::size_t offset) const {
    const std::string_view text = text_;
    const auto nl = text.find('\n', offset);
    if (nl == std::string_view::npos) {
        return text.substr(offset);
    }
    std::size_t end = nl;
    // The test against offset keeps the look back inside this line. A last line without LF keeps a
    // trailing CR, which Trim removes later.
    if (end > offset && text[end - 1] == '\r') {
        --end;
    }
    return text.substr(offset, end - offset);
}

void Document::Index() const {
    if (!stale_) {
        return;
    }
    sections_.clear();
    keys_.clear();
    sectionSlots_.Clear();
    keySlots_.Clear();
    bool inFirst = false;  // inside the first section of its name
    const std::string_view text = text_;
    for (std::size_t start = 0; start < text.size();) {
        // Runs of empty lines are passed over without looking for the end of each.
        if (text[start] == '\n') {
            ++start;
            continue;
        }
        const auto nl = text.find('\n', start);
        std::size_t next = text.size();
        std::size_t end = text.size();
        if (nl != std::string_view::npos) {
            next = nl + 1;
            end = nl > start && text[nl - 1] == '\r' ? nl - 1 : nl;
        }
        const Parsed p = Classify(text.substr(start, end - start));
        if (p.kind == Kind::Section) {
            // Any header closes the open section, a repeated name too. After a repeated header
            // inFirst is false, so the keys below it are skipped: with [A] x=1, [B] y=2, [A] z=3,
            // a look-up of z in A finds nothing. Keys above the first header are skipped the same
            // way.
            if (inFirst) {
                sections_.back().end = start;
                sections_.back().endKey = EntryNumber(keys_.size());
            }
            const std::uint64_t hash = NameHash(p.name);
            const bool seen =
                sectionSlots_
                    .Find(hash,
                          [&](std::uint32_t s) {
                              return NamesEqual(Classify(LineAt(sections_[s].header)).name, p.name);
                          })
                    .has_value();
            inFirst = !seen;
            if (inFirst) {
                const auto number = EntryNumber(keys_.size());
                // The section starts with no keys and reaches to the end of the text until another
                // header closes it.
                sections_.push_back({start, text.size(), number, number});
                sectionSlots_.Add(EntryNumber(sections_.size() - 1), hash);
            }
        } else if (p.kind == Kind::Key && inFirst) {
            const std::size_t section = sections_.size() - 1;
            const std::uint64_t hash = KeyHash(section, p.name);
            const auto first = sections_.back().firstKey;
            const bool seen =
                keySlots_
                    .Find(hash,
                          [&](std::uint32_t k) {
                              return k >= first &&
                                     NamesEqual(Classify(LineAt(keys_[k])).name, p.name);
                          })
                    .has_value();
            // A repeated key is listed here but gets no slot. For "a=1" followed by "A=2", Keys
            // returns both names while Value gives 1.
            keys_.push_back(start);
            sections_.back().endKey = EntryNumber(keys_.size());
            if (!seen) {
                keySlots_.Add(EntryNumber(keys_.size() - 1), hash);
            }
        }
        start = next;
    }
    // Cleared last, so that an exception on the way leaves the index marked for rebuilding.
    stale_ = false;
}

// Nothing before the new section moved, so the index grows by it instead of being built anew
// (a deletion adds "Version 1.70" to a large store this way).
void Document::IndexAppended(std::size_t oldEnd, std::size_t header, std::size_t keyLine) {
    const Parsed section = Classify(LineAt(header));
    const Parsed key = Classify(LineAt(keyLine));
    if (stale_ || section.kind != Kind::Section || key.kind != Kind::Key ||
        FindSection(section.name)) {
        stale_ = true;  // a name the format reads otherwise: look at everything again
        return;
    }
    // Only a section still open at the old end of the text is closed here. If the text ended
    // inside a repeated section, the last indexed one already ends at that header and keeps its
    // end.
    if (!sections_.empty() && sections_.back().end == oldEnd) {
        sections_.back().end = header;
    }
    const auto number = EntryNumber(keys_.size());
    sections_.push_back({header, text_.size(), number, number + 1});
    keys_.push_back(keyLine);
    const auto s = sections_.size() - 1;
    sectionSlots_.Add(EntryNumber(s), NameHash(section.name));
    keySlots_.Add(number, KeyHash(s, key.name));
}

std::optional<std::size_t> Document::FindSection(std::string_view section) const {
    Index();
    // The lines hold valid UTF-8, so the name is converted the same way before it is hashed and
    // compared.
    const std::string name = ToValidUtf8(NormalizeName(section));
    const auto found = sectionSlots_.Find(NameHash(name), [&](std::uint32_t s) {
        return NamesEqual(Classify(LineAt(sections_[s].header)).name, name);
    });
    if (!found) {
        return std::nullopt;
    }
    return *found;
}

std::optional<std::size_t> Document::FindKey(std::size_t section, std::string_view key) const {
    // Does not refresh the index: section must come from FindSection with no change to the text
    // since.
    const std::string name = ToValidUtf8(NormalizeName(key));
    const Section& s = sections_[section];
    const auto found = keySlots_.Find(KeyHash(section, name), [&](std::uint32_t k) {
        return k >= s.firstKey && k < s.endKey && NamesEqual(Classify(LineAt(keys_[k])).name, name);
    });
    if (!found) {
        return std::nullopt;
    }
    return keys_[*found];
}

std::optional<std::string_view> Document::Value(std::string_view section,
                                                std::string_view key) const {
    const auto s = FindSection(section);
    if (!s) {
        return std::nullopt;
    }
    const auto line = FindKey(*s, key);
    if (!line) {
        return std::nullopt;
    }
    // A key with nothing after "=" gives an empty view, which is different from no value at all.
    return Classify(LineAt(*line)).value;
}

std::vector<std::string> Document::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const auto s = FindSection(section);
    if (!s) {
        return keys;
    }
    const Section& found = sections_[*s];
    keys.reserve(found.endKey - found.firstKey);
    for (std::size_t k = found.firstKey; k < found.endKey; ++k) {
        keys.emplace_back(Classify(LineAt(keys_[k])).name);
    }
    return keys;
}

bool Document::Set(std::string_view section, std::string_view key, std::string_view value) {
    // All three are copied before the text changes, so the arguments may be views into this
    // document.
    const std::string sectionName = OneLine(NormalizeName(section));
    const std::string keyName = OneLine(NormalizeName(key));
    const std::string text = OneLine(value);

    const auto s = FindSection(sectionName);
    if (!s) {
        const std::size_t oldEnd = text_.size();
        // Without this the new header would continue an unterminated last line and not be seen as
        // a section.
        if (!text_.empty() && text_.back() != '\n') {
            text_ += kCrLf;
        }
        const std::size_t header = text_.size();
        text_ += "[" + sectionName + "]";
        text_ += kCrLf;
        const std::size_t keyLine = text_.size();
        text_ += keyName + "=" + text;
        text_ += kCrLf;
        IndexAppended(oldEnd, header, keyLine);
        return true;
    }
    if (const auto found = FindKey(*s, keyName)) {
        const std::string_view line = LineAt(*found);
        // Stored values are read trimmed, so writing " 5 " over "5" counts as no change.
        if (Classify(line).value == Trim(text)) {
            return false;
        }
        // The key keeps its spelling as the file has it.
        const std::string spelling(Trim(line.substr(0, line.find('='))));
        // Only the line without its end is replaced, so its LF or CR LF stays. Blanks around the
        // "=" go: "Key = 1" becomes "Key=2".
        text_.replace(*found, line.size(), spelling + "=" + text);
        stale_ = true;
        return true;
    }
    // At the end of the section's content, before the blank lines that part it from the next.
    const Section& found = sections_[*s];
    const auto afterHeader = text_.find('\n', found.header);
    const std::size_t first = afterHeader == std::string::npos ? text_.size() : afterHeader + 1;
    std::size_t at = found.end;
    // Steps back over blank lines but never above the line after the header. In
    // "[A]\r\nx=1\r\n\r\n[B]" the section ends at 12; the line at 10 is blank, the one at 5 is
    // not, so the key goes in at 10. Comment lines are not blank, so the key lands below them.
    while (at > first) {
        // The line before `at` ends in the LF at at - 1, unless it is an unterminated last line.
        const bool unterminated = at == text_.size() && text_.back() != '\n';
        // Starting at at - 2 skips the LF that ends the line in question and finds the one before
        // it.
        const auto nl = text_.rfind('\n', at - (unterminated ? 1 : 2));
        const std::size_t previous = nl == std::string::npos ? 0 : nl + 1;
        if (!Trim(LineAt(previous)).empty()) {
            break;
        }
        at = previous;
    }
    std::string line = keyName + "=" + text;
    line += kCrLf;
    // An unterminated last line must be ended first, or the new key would become part of its
    // value.
    if (at == text_.size() && text_.back() != '\n') {
        line.insert(0, kCrLf);
    }
    text_.insert(at, line);
    stale_ = true;
    return true;
}

bool Document::RemoveKey(std::string_view section, std::string_view key) {
    const auto s = FindSection(section);
    if (!s) {
        return false;
    }
    const auto found = FindKey(*s, key);
    if (!found) {
        return false;
    }
    const auto nl = text_.find('\n', *found);
    // The line goes with its end; an unterminated last line is erased to the end of the text. If
    // the key was repeated in the section, its next line now counts as the first, and Value
    // returns that one.
    text_.erase(*found, nl == std::string::npos ? std::string::npos : nl + 1 - *found);
    stale_ = true;
    return true;
}

}  // namespace pavona::settings::ini
