// The shared text helpers: base64 both ways, JSON string escaping, hexadecimal digits,
// percent-encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/HexDigits.h"
#include "engine/platform/JsonEscape.h"
#include "engine/platform/PercentEncoding.h"

namespace {

// Checks the text encoders and decoders with tables of known pairs, then with round trips where an
// inverse exists. Base64 is run in both directions and against malformed input, and the
// hexadecimal digits are tried with all 256 character values. JSON escaping and percent-encoding
// only go one way, so their tables carry the full expected text. Strings with a NUL inside are
// built with an explicit length, since the literal would otherwise end there.
TEST(Base64, KnownTextsBothWays) {
    // The RFC 4648 examples: every padding case.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    // The last row reaches the end of the alphabet: FF FE 00 splits into the six-bit values 63,
    // 63, 56 and 0, which are written as //4A.
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(engine::Base64Encode(bytes), text) << text;
        const auto back = engine::Base64Decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, bytes) << text;
    }
    const std::vector<std::uint8_t> raw = {0x16, 0x06};
    // The overload for raw bytes: 16 06 gives the values 5, 32 and 24, hence F, g and Y, plus one
    // padding sign.
    EXPECT_EQ(engine::Base64Encode(std::span<const std::uint8_t>(raw)), "FgY=");
}

TEST(Base64, RandomBytesComeBackByteForByte) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 63, which covers empty input and each padding case.
        std::string bytes(static_cast<std::size_t>(random() % 64), '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() & 0xFF);
        }
        const auto back = engine::Base64Decode(engine::Base64Encode(bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytes);
    }
}

TEST(Base64, RefusesWhatIsNotPaddedStandardBase64) {
    // Refused here are missing padding, a lone digit (six bits make no byte), data after padding,
    // padding without data, a foreign character, a leading space, and the - and _ of the URL
    // alphabet.
    for (const char* text :
         {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm-v", "Zm_v", "Zg=A", "====", " Zg=="}) {
        EXPECT_FALSE(engine::Base64Decode(text)) << text;
    }
}

TEST(JsonString, EscapesQuotesBackslashesAndControlsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nfeed\r\ttab", R"("line\nfeed\r\ttab")"},
        {std::string("\x01\x1f\b\f", 4), R"("\u0001\u001f\u0008\u000c")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"Ação ☕", "\"Ação ☕\""},  // UTF-8 is copied as it is
        {"\x7f", "\"\x7f\""},
    };
    for (const auto& [text, json] : cases) {
        // Starting with "x" shows that the function appends and keeps what was there.
        std::string out = "x";
        engine::AppendJsonString(out, text);
        EXPECT_EQ(out, "x" + json) << json;
    }
}

TEST(HexDigits, EveryCharacter) {
    for (int c = 0; c < 256; ++c) {
        // Where char is signed, values from 128 up turn negative here; they must give -1 like
        // other non-digits.
        const char ch = static_cast<char>(c);
        int expected = -1;
        if (ch >= '0' && ch <= '9') {
            expected = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            expected = ch - 'a' + 10;
        } else if (ch >= 'A' && ch <= 'F') {
            expected = ch - 'A' + 10;
        }
        EXPECT_EQ(engine::HexDigitValue(ch), expected) << c;
    }
    for (unsigned v = 0; v < 16; ++v) {
        EXPECT_EQ(engine::HexDigitValue(engine::HexDigit(v)), static_cast<int>(v));
        EXPECT_EQ(engine::HexDigitValue(engine::HexDigit(v, true)), static_cast<int>(v));
    }
    // Only the low four bits count: AB gives the digit for B.
    EXPECT_EQ(engine::HexDigit(0xAB), 'b');
    EXPECT_EQ(engine::HexDigit(10, true), 'A');
    // A byte always makes two digits, so 00 keeps its zeros and FF is not widened by its sign.
    EXPECT_EQ(engine::ToHex(std::string("\x00\x7f\xff\x10", 4)), "007fff10");
    EXPECT_EQ(engine::ToHex(""), "");
}

TEST(PercentEncoding, KeepsTheUnreservedAndEncodesEveryOtherByte) {
    // The flag changes the treatment of the slash alone. A space becomes %20, never a plus, and a
    // letter of two UTF-8 bytes becomes two escapes.
    const struct {
        std::string text;
        bool keepSlash;
        std::string encoded;
    } cases[] = {
        {"AZaz09-_.~", false, "AZaz09-_.~"},
        {"a b+c&d=e", false, "a%20b%2Bc%26d%3De"},
        {"/path/to x", false, "%2Fpath%2Fto%20x"},
        {"/path/to x", true, "/path/to%20x"},
        {"ação@x.br", false, "a%C3%A7%C3%A3o%40x.br"},
        {std::string("\0\xff", 2), false, "%00%FF"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::PercentEncode(c.text, c.keepSlash), c.encoded) << c.text;
    }
}

}  // namespace
