// Which bytes are valid UTF-8, and what Windows-1252 bytes stand for.
#include "base/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace pavona::text;

TEST(Utf8, ValidSequencesAndTheirCharacters) {
    struct Case {
        std::string_view bytes;
        // Counts the bytes of the first sequence only, and is compared with the result of
        // Utf8Length.
        std::size_t length;  // 0: no valid sequence starts here
        char32_t character;
    };
    // The longest valid case is U+10FFFF, the last code point; F4 90 80 80 would be the next one
    // and must be refused.
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\xC3\xA4", 2, U'ä'},
        {"\xE2\x82\xAC", 3, U'€'},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC0\x80", 0, 0},          // overlong
        {"\xE0\x80\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xC3", 0, 0},              // cut short
        {"\xC3\x41", 0, 0},          // no continuation byte
        {"\x80", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        // Stops at a wrong length, because the decoding below takes that length as given.
        ASSERT_EQ(Utf8Length(c.bytes), c.length);
        if (c.length != 0) {
            EXPECT_EQ(DecodeUtf8(c.bytes, c.length), c.character);
            // Encoding the character again must give the same bytes, so both directions are
            // checked against one table.
            std::string back;
            AppendUtf8(back, c.character);
            EXPECT_EQ(back, c.bytes);
        }
    }
}

TEST(Utf8, Windows1252Bytes) {
    EXPECT_EQ(FromCp1252('A'), U'A');
    EXPECT_EQ(FromCp1252(0xE4), U'ä');
    EXPECT_EQ(FromCp1252(0x80), U'€');
    EXPECT_EQ(FromCp1252(0x9F), U'Ÿ');
    // Windows-1252 assigns no character to these five bytes, so the result is empty rather than a
    // control character.
    for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(FromCp1252(static_cast<unsigned char>(undefined)), std::nullopt) << undefined;
    }
}

}  // namespace
