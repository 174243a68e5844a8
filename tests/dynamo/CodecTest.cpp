// DynamoDB JSON written and read: every type, escapes, malformed input, nesting, service answers.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"
#include "dynamo/Utf8.h"

using namespace dynamo;

namespace {
// Holds one attribute for each type the codec writes, filled with contents that break careless
// encoders: quotes, control characters, zero bytes and text beyond the 16-bit range.
Item EveryType() {
    Item item;
    // The quote, the newline and the \x01 must all leave the writer as escapes, since the reader
    // refuses raw control characters inside a string.
    item["s"] = AttributeValue::String("Olá \"mundo\"\n\x01");
    item["n"] = AttributeValue::Number(std::string("-12.50"));
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would be empty.
    item["b"] = AttributeValue::Binary(std::string("\x00\xff\x10", 3));
    item["ss"] = AttributeValue::StringSet({"a", "b"});
    item["ns"] = AttributeValue::NumberSet({"1", "2.5"});
    item["bs"] = AttributeValue::BinarySet({"x", std::string("\0", 1)});
    item["m"] = AttributeValue::MapOf({{"k", AttributeValue::Bool(true)}});
    item["l"] =
        AttributeValue::ListOf({AttributeValue::Null(), AttributeValue::Number(std::int64_t{3})});
    item["null"] = AttributeValue::Null();
    item["bool"] = AttributeValue::Bool(false);
    item["emoji"] = AttributeValue::String("\xF0\x9F\x98\x80");
    return item;
}
}  // namespace

TEST(JsonCodec, EveryTypeRoundTrips) {
    const Item item = EveryType();
    const std::string json = EncodeItem(item);
    // A round trip alone would also pass if writer and reader shared one mistake, so the next
    // checks pin parts of the text itself.
    EXPECT_EQ(DecodeItem(json), item);
    // The bytes 00 FF 10 split into the six-bit values 0, 15, 60 and 16, which base64 writes as A,
    // P, 8 and Q. Three bytes fill the group, so no padding follows.
    EXPECT_NE(json.find("{\"B\":\"AP8Q\"}"), std::string::npos);
    EXPECT_NE(json.find("{\"NULL\":true}"), std::string::npos);
}

TEST(JsonCodec, ReadsEscapesAndSurrogatePairs) {
    // In a raw literal the escapes reach the decoder unread. The pair d83d de00 gives 0x10000 +
    // 0x3D * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8.
    const Item item = DecodeItem(R"({"a":{"S":"\u00e9\ud83d\ude00\/\t"}})");
    EXPECT_EQ(item.at("a").Scalar(), "\xC3\xA9\xF0\x9F\x98\x80/\t");
}

TEST(JsonCodec, RefusesMalformedInput) {
    // Raw literals carry backslashes through to the decoder; ordinary ones are used where the
    // invalid bytes themselves must be in the text.
    const char* cases[] = {
        "",
        "{",
        R"({"a":{"S":"x"})",  // truncated
        R"({"a":{"S":"x"}} trailing)",
        R"({"a":{"N":"abc"}})",  // N that is not a number
        R"({"a":{"N":"1,5"}})",
        R"({"a":{"N":12}})",           // number not as text
        R"({"a":{"S":"x","N":"1"}})",  // two types
        R"({"a":{"Q":"x"}})",          // unknown type
        R"({"a":{"NULL":false}})",
        R"({"a":{"BOOL":"true"}})",
        R"({"a":{"B":"not base64!"}})",
        R"({"a":{"S":"\ud800"}})",   // lone high surrogate
        R"({"a":{"S":"\udc00x"}})",  // lone low surrogate
        R"({"a":{"S":"\ud800\u0041"}})",
        "{\"a\":{\"S\":\"\xED\xA0\x80\"}}",  // surrogate as UTF-8 bytes
        "{\"a\":{\"S\":\"\xC3\"}}",          // cut sequence
        "{\"a\":{\"S\":\"\x01\"}}",          // raw control character
        R"({"a":{"M":{"b":{"S":"x"}})",
        R"({"a":{"SS":["x",]}})",
        R"({"a":{"NS":["1","x"]}})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(DecodeItem(text), Error) << text;
    }
}

TEST(JsonCodec, RefusesNestingDeeperThanDynamoAllows) {
    // Builds 200 lists, each inside the other. Every opening has its closing, so the depth is the
    // only ground for refusal.
    std::string json = R"({"a":)";
    for (int i = 0; i < 200; ++i) {
        json += R"({"L":[)";
    }
    json += R"({"S":"x"})";
    for (int i = 0; i < 200; ++i) {
        json += "]}";
    }
    json += "}";
    EXPECT_THROW(DecodeItem(json), Error);
}

TEST(JsonCodec, WriterRefusesTextsThatAreNotUtf8) {
    Item item;
    item["a"] = AttributeValue::String("\xED\xA0\x80");  // a lone surrogate, WTF-8 style
    // The error is caught by hand because its kind and text matter too; FAIL covers the case where
    // nothing is thrown.
    try {
        EncodeItem(item);
        FAIL() << "encoded a lone surrogate";
    } catch (const Error& e) {
        // The fault lies in the caller's value, hence Validation and not Decode.
        EXPECT_EQ(e.kind(), ErrorKind::Validation);
        EXPECT_NE(std::string(e.what()).find("UTF-8"), std::string::npos);
    }
}

TEST(JsonCodec, ScanAndGetAnswers) {
    // Count and ScannedCount differ so that mixing them up shows, and ConsumedCapacity must be
    // passed over without an error.
    const ScanPage page = DecodeScanResponse(
        R"({"Count":2,"Items":[{"Id":{"S":"1"}},{"Id":{"S":"2"}}],"ScannedCount":5,)"
        R"("LastEvaluatedKey":{"Id":{"S":"2"}},"ConsumedCapacity":{"TableName":"T","CapacityUnits":0.5}})");
    ASSERT_EQ(page.items.size(), 2u);
    EXPECT_EQ(page.scannedCount, 5);
    ASSERT_TRUE(page.lastEvaluatedKey);
    EXPECT_EQ(page.lastEvaluatedKey->at("Id").Scalar(), "2");
    // A scan answer must have Items, while a GetItem answer without Item simply means that no
    // record was found.
    EXPECT_THROW(DecodeScanResponse(R"({"Count":0})"), Error);
    EXPECT_FALSE(DecodeGetItemResponse("{}"));
    EXPECT_EQ(DecodeGetItemResponse(R"({"Item":{"a":{"BOOL":true}}})")->at("a").AsBool(), true);
}

TEST(Utf16, LoneSurrogatesAreRefusedNotReplaced) {
    EXPECT_EQ(Utf16ToUtf8(u"a\xe9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\xe9\U0001F600");
    const std::u16string lone[] = {std::u16string(1, char16_t(0xD800)),
                                   std::u16string(u"x") + char16_t(0xDC00),
                                   std::u16string(1, char16_t(0xD83D)) + u"a"};
    for (const auto& text : lone) {
        EXPECT_THROW(Utf16ToUtf8(text), Error);
    }
    EXPECT_THROW(Utf8ToUtf16("\xED\xA0\x80"), Error);
}

TEST(Numbers, NormalFormsMatchDynamo) {
    // Equal values must share one text: 123.456e1 moves the point one place to 1234.56, and -0
    // loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},      {"-0", "0"},      {"007", "7"},
        {"1.50", "1.5"}, {"1E+2", "100"},  {"1e-3", "0.001"},
        {".5", "0.5"},   {"-12.0", "-12"}, {"123.456e1", "1234.56"},
        {"0.000", "0"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(NormalizeNumber(in), out) << in;
    }
    EXPECT_FALSE(IsNumberText("1,5"));
    EXPECT_FALSE(IsNumberText("+1"));
    EXPECT_FALSE(IsNumberText("1e"));
    EXPECT_FALSE(IsNumberText("NaN"));
    // Whole numbers are judged by value, not spelling, so 5.0 counts and 1.5 does not.
    EXPECT_EQ(ParseInteger("5.0"), 5);
    EXPECT_EQ(ParseInteger("1E+2"), 100);
    EXPECT_FALSE(ParseInteger("1.5"));
    // Twenty nines exceed 64 bits, and the result is empty instead of wrapped or clamped.
    EXPECT_FALSE(ParseInteger("99999999999999999999"));
}

namespace {
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(Numbers, IndependentOfTheProcessLocale) {
    // C++ streams and the C library keep separate locale settings, so both are changed. The new
    // locale object takes ownership of the facet.
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "pt_BR.UTF-8");  // when the machine has it
    EXPECT_EQ(FormatNumber(0.5), "0.5");
    // Needs float precision: the same value widened to double is about 0.100000001490116.
    EXPECT_EQ(FormatNumber(0.1f), "0.1");
    EXPECT_EQ(FormatNumber(std::int64_t{-1234567}), "-1234567");
    EXPECT_EQ(ParseDouble("0.5"), 0.5);
    EXPECT_EQ(EncodeItem({{"v", AttributeValue::Number(2.25)}}), R"({"v":{"N":"2.25"}})");
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches these restoring
    // lines.
    std::setlocale(LC_ALL, cBefore.c_str());
    std::locale::global(before);
}
