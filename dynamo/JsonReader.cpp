/*
 * Turns DynamoDB JSON text into attribute values, items and the parts of scan and get answers that
 * callers need. One cursor-based recursive-descent parser does the work in a single forward pass
 * with no intermediate tree. Value and Map call each other for nested data, while Object walks an
 * answer's top level and lets a callback claim the members it knows. Each decode function builds a
 * parser over the text, runs one grammar method and then calls End, without which trailing text
 * would go unnoticed. Errors leave as exceptions, so no partial result reaches a caller.
 */
#include "dynamo/JsonReader.h"

#include <cstdint>
#include <cstring>

#include "dynamo/Error.h"
#include "dynamo/Number.h"
#include "dynamo/Utf8.h"
#include "engine/platform/Base64.h"
#include "engine/platform/HexDigits.h"

namespace dynamo {

namespace {

// Depth counts parser calls, not DynamoDB levels. A nested map costs two, as Value(d) calls Map(d
// + 1), which calls Value(d + 2), so 32 nested maps use up 64. A nested list costs one. The limit
// also bounds the recursion, and so the stack that hostile nesting can use.
constexpr int MAX_DEPTH = 64;  // DynamoDB allows 32 levels of nesting

// Holds pointers into the caller's text and copies none of it up front, so the text must outlive
// the parser. Methods leave the cursor just after what they read, and whitespace is skipped before
// a token, not after it.
class Parser {
public:
    explicit Parser(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    // The offset is where the cursor stands at the time of the call, so callers that have read
    // past the fault step back first. Being noreturn lets methods such as Literal end in Fail
    // without a return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Error(ErrorKind::Decode, "",
                    "malformed DynamoDB JSON at byte " +
                        FormatNumber(static_cast<std::int64_t>(p_ - begin_)) + ": " + what);
    }

    void Ws() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }
    // Skips whitespace and returns the next byte without taking it. Running out of text throws
    // here, so Expect and Consume need no end check of their own and may dereference the cursor
    // freely.
    char Peek() {
        Ws();
        if (p_ >= end_) {
            Fail("unexpected end of text");
        }
        return *p_;
    }
    void Expect(char c) {
        if (Peek() != c) {
            Fail(std::string("expected '") + c + "'");
        }
        ++p_;
    }
    // Takes the byte only on a match, which makes it the test for an optional token: an empty
    // container's closing bracket, or the comma that continues a list. End of text throws instead
    // of returning false.
    bool Consume(char c) {
        if (Peek() == c) {
            ++p_;
            return true;
        }
        return false;
    }
    void End() {
        Ws();
        if (p_ != end_) {
            Fail("unexpected text after the end");
        }
    }

    // Returns the text with its escapes resolved. Each turn of the outer loop copies one run of
    // ordinary bytes and then handles the byte that stopped it: the closing quote, a backslash, or
    // a control character, which JSON forbids unescaped.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            // One pass: plain ASCII runs are copied as they are, other bytes are
            // checked as UTF-8 on the way.
            const char* run = p_;
            while (p_ < end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                    ++p_;
                    continue;
                }
                if (c < 0x80) {
                    break;
                }
                // The lead byte gives just the length, and FindInvalidUtf8 judges the sequence.
                // The remaining size is compared first, so that a sequence cut off by the end of
                // the text is never read past it.
                const std::size_t len = Utf8Length(c);
                if (len == 0 || static_cast<std::size_t>(end_ - p_) < len ||
                    FindInvalidUtf8(std::string_view(p_, len))) {
                    Fail("text is not valid UTF-8");
                }
                p_ += len;
            }
            if (p_ > run) {
                out.append(run, static_cast<std::size_t>(p_ - run));
            }
            if (p_ >= end_) {
                Fail("unterminated text");
            }
            const char c = *p_++;
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                // The byte was already taken above; stepping back makes the reported offset point
                // at it.
                --p_;
                Fail("control character in text");
            }
            if (p_ >= end_) {
                Fail("unterminated text");
            }
            const char e = *p_++;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t cp = Hex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A high surrogate needs a second escape right behind it. Six bytes are
                        // the whole of a backslash, a u and four digits, so both lookaheads stay
                        // inside the text.
                        if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
                            p_ += 2;
                            const char32_t low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) {
                                Fail("lone UTF-16 surrogate in text");
                            }
                            // Each half carries ten bits. For D83D and DE00 this is 0x10000 +
                            // (0x3D << 10) + 0x200 = 0x1F600, one code point that AppendUtf8 then
                            // writes.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            Fail("lone UTF-16 surrogate in text");
                        }
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        Fail("lone UTF-16 surrogate in text");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail("unknown escape in text");
            }
        }
    }

    // Reads a value of any JSON shape and drops it. Its strings, numbers and nesting are still
    // checked on the way, so a fault inside an ignored member fails the whole decode.
    void SkipValue(int depth) {
        if (depth > MAX_DEPTH) {
            Fail("nesting too deep");
        }
        const char c = Peek();
        if (c == '"') {
            String();
        } else if (c == '{') {
            ++p_;
            if (Consume('}')) {
                return;
            }
            do {
                String();
                Expect(':');
                SkipValue(depth + 1);
            } while (Consume(','));
            Expect('}');
        } else if (c == '[') {
            ++p_;
            if (Consume(']')) {
                return;
            }
            do {
                SkipValue(depth + 1);
            } while (Consume(','));
            Expect(']');
        } else if (c == 't' || c == 'f' || c == 'n') {
            Literal();
        } else {
            JsonNumber();
        }
    }

    // true / false / null; returns 1, 0 or -1.
    int Literal() {
        // Value calls this straight after the colon, so leading whitespace has not been skipped
        // yet.
        Ws();
        auto match = [&](const char* word) {
            const auto n = static_cast<std::ptrdiff_t>(std::strlen(word));
            // The length test must come first, as memcmp would otherwise read beyond the text when
            // it ends in the middle of a word. The cursor moves on a full match alone, so a failed
            // try leaves it ready for the next word.
            if (end_ - p_ >= n && std::memcmp(p_, word, static_cast<std::size_t>(n)) == 0) {
                p_ += n;
                return true;
            }
            return false;
        };
        if (match("true")) {
            return 1;
        }
        if (match("false")) {
            return 0;
        }
        if (match("null")) {
            return -1;
        }
        Fail("unexpected character");
    }

    // Collects the bytes that can occur in a number and leaves the grammar to IsNumberText. A
    // valid number that is no whole 64-bit value, such as 1.5, returns 0; SkipValue ignores the
    // result anyway.
    long long JsonNumber() {
        Ws();
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') {
            ++p_;
        }
        while (p_ < end_ && ((*p_ >= '0' && *p_ <= '9') || *p_ == '.' || *p_ == 'e' || *p_ == 'E' ||
                             *p_ == '+' || *p_ == '-')) {
            ++p_;
        }
        const std::string_view text(start, static_cast<std::size_t>(p_ - start));
        if (text.empty() || !IsNumberText(text)) {
            // Going back to the start makes the error name where the token begins, not where it
            // stopped.
            p_ = start;
            Fail("unexpected character");
        }
        auto whole = ParseInteger(text);
        return whole ? *whole : 0;
    }

    // Reads one {"TYPE": payload} object. The type name picks the payload's reader, and the object
    // must close right after that payload.
    AttributeValue Value(int depth) {
        if (depth > MAX_DEPTH) {
            Fail("nesting too deep");
        }
        Expect('{');
        // A view into the source text, not a copy; it stays valid while the payload is read
        // because the text itself does not move.
        const std::string_view type = TypeName();
        Expect(':');
        AttributeValue value;
        if (type == "S") {
            value = AttributeValue::String(String());
        } else if (type == "N") {
            std::string text = String();
            if (!IsNumberText(text)) {
                Fail("\"" + text.substr(0, 40) + "\" is not a number");
            }
            value = AttributeValue::Number(std::move(text));
        } else if (type == "B") {
            value = AttributeValue::Binary(DecodeBase64Here());
        } else if (type == "SS" || type == "NS" || type == "BS") {
            std::vector<std::string> members;
            Expect('[');
            // An empty list has to be caught before the loop, which expects a member on each turn.
            // The same order makes a comma before the closing bracket an error.
            if (!Consume(']')) {
                do {
                    if (type == "BS") {
                        members.push_back(DecodeBase64Here());
                    } else {
                        members.push_back(String());
                        if (type == "NS" && !IsNumberText(members.back())) {
                            Fail("\"" + members.back().substr(0, 40) + "\" is not a number");
                        }
                    }
                } while (Consume(','));
                Expect(']');
            }
            value = type == "SS"   ? AttributeValue::StringSet(std::move(members))
                    : type == "NS" ? AttributeValue::NumberSet(std::move(members))
                                   : AttributeValue::BinarySet(std::move(members));
        } else if (type == "M") {
            value = AttributeValue::MapOf(Map(depth + 1));
        } else if (type == "L") {
            AttributeValue::List list;
            Expect('[');
            if (!Consume(']')) {
                do {
                    list.push_back(Value(depth + 1));
                } while (Consume(','));
                Expect(']');
            }
            value = AttributeValue::ListOf(std::move(list));
        } else if (type == "NULL") {
            if (Literal() != 1) {
                Fail("NULL must be true");
            }
            value = AttributeValue::Null();
        } else if (type == "BOOL") {
            const int b = Literal();
            if (b < 0) {
                Fail("BOOL must be true or false");
            }
            value = AttributeValue::Bool(b == 1);
        } else {
            Fail("unknown attribute type \"" + std::string(type.substr(0, 20)) + "\"");
        }
        // Tested apart from the closing brace just to give a clearer message for input like
        // {"S":"a","N":"1"}.
        if (Peek() == ',') {
            Fail("attribute value with more than one type");
        }
        Expect('}');
        return value;
    }

    Item Map(int depth) {
        if (depth > MAX_DEPTH) {
            Fail("nesting too deep");
        }
        Item item;
        Expect('{');
        if (Consume('}')) {
            return item;
        }
        do {
            std::string name = String();
            Expect(':');
            // When a name occurs twice, the later value replaces the earlier one.
            item.insert_or_assign(std::move(name), Value(depth + 1));
        } while (Consume(','));
        Expect('}');
        return item;
    }

    // Walks the members of an object, handing each name to `onMember`, which must
    // read the value (or return false to have it skipped).
    template <class F>
    void Object(F&& onMember) {
        Expect('{');
        if (Consume('}')) {
            return;
        }
        do {
            const std::string name = String();
            Expect(':');
            if (!onMember(name)) {
                // Unclaimed members are skipped, so new fields in an answer do not break decoding.
                // A callback that returns false must not have moved the cursor, or the skip would
                // start in the wrong place.
                SkipValue(1);
            }
        } while (Consume(','));
        Expect('}');
    }

private:
    // The type key of an attribute value: short and plain, read in place.
    static std::size_t Utf8Length(unsigned char lead) {
        // The high bits of the lead byte tell the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives
        // 4. A continuation byte such as 0x80 matches none and gives 0, which String refuses.
        if ((lead & 0xE0) == 0xC0) {
            return 2;
        }
        if ((lead & 0xF0) == 0xE0) {
            return 3;
        }
        if ((lead & 0xF8) == 0xF0) {
            return 4;
        }
        return 0;
    }

    // Accepts capital letters up to the closing quote, so a name spelled with escapes or lower
    // case is refused here. An empty name passes and is turned down by Value as unknown.
    std::string_view TypeName() {
        Expect('"');
        const char* start = p_;
        while (p_ < end_ && *p_ >= 'A' && *p_ <= 'Z') {
            ++p_;
        }
        if (p_ >= end_ || *p_ != '"') {
            Fail("unknown attribute type");
        }
        const std::string_view name(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return name;
    }

    // Reads the four digits after the u, high digit first: 00E9 builds 0x0, 0x0, 0xE, 0xE9. The
    // length is checked once for all four.
    char32_t Hex4() {
        if (end_ - p_ < 4) {
            Fail("short \\u escape");
        }
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = engine::HexDigitValue(*p_++);
            if (digit < 0) {
                Fail("bad \\u escape");
            }
            v = (v << 4) | static_cast<char32_t>(digit);
        }
        return v;
    }

    // Goes through String first so that JSON escapes are resolved before decoding; a slash written
    // as \/ is still valid base64 input.
    std::string DecodeBase64Here() {
        const std::string text = String();
        auto bytes = engine::Base64Decode(text);
        if (!bytes) {
            Fail("binary value is not valid base64");
        }
        return std::move(*bytes);
    }

    const char* begin_;
    // The cursor; it stays between begin_ and end_, and each read through it is preceded by a
    // check against end_.
    const char* p_;
    const char* end_;
};

}  // namespace

Item DecodeItem(std::string_view json) {
    Parser parser(json);
    Item item = parser.Map(0);
    parser.End();
    return item;
}

AttributeValue DecodeValue(std::string_view json) {
    Parser parser(json);
    AttributeValue value = parser.Value(0);
    parser.End();
    return value;
}

ScanPage DecodeScanResponse(std::string_view json) {
    Parser parser(json);
    ScanPage page;
    // Tells an answer with an empty Items list, which is a valid page, from one that has no Items
    // member at all.
    bool sawItems = false;
    parser.Object([&](const std::string& name) {
        if (name == "Items") {
            sawItems = true;
            parser.Expect('[');
            if (!parser.Consume(']')) {
                do {
                    page.items.push_back(parser.Map(1));
                } while (parser.Consume(','));
                parser.Expect(']');
            }
            return true;
        }
        if (name == "LastEvaluatedKey") {
            page.lastEvaluatedKey = parser.Map(1);
            return true;
        }
        if (name == "ScannedCount") {
            page.scannedCount = parser.JsonNumber();
            return true;
        }
        return false;
    });
    parser.End();
    if (!sawItems) {
        throw Error(ErrorKind::Decode, "", "malformed DynamoDB JSON: scan answer without Items");
    }
    return page;
}

std::optional<Item> DecodeGetItemResponse(std::string_view json) {
    Parser parser(json);
    std::optional<Item> item;
    parser.Object([&](const std::string& name) {
        if (name == "Item") {
            // An empty object here gives an item with no attributes, which differs from the
            // nullopt of an answer without the member.
            item = parser.Map(1);
            return true;
        }
        return false;
    });
    parser.End();
    return item;
}

}  // namespace dynamo
