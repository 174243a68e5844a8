/*
 * Turns record members into attribute values and back through two overload sets, Encode and
 * Decode, picked by the member's C++ type. Encode returns an empty optional when the attribute is
 * to be left out of the item: for an absent optional, or for an empty list bound for a set. Decode
 * accepts only the attribute types that fit the member and otherwise throws through WrongType or
 * BadNumber, with the path of the faulty element in the message. Number members are read through
 * ReadInteger, ReadDouble and ReadNumbers, and no function keeps state between calls.
 */
#include "dynamo/FieldCodec.h"

#include <cmath>
#include <limits>

#include "dynamo/Error.h"
#include "dynamo/Number.h"

namespace dynamo::detail {

// Callers rely on the throw: after a failed type check they read the value as the expected type
// without an else branch.
void WrongType(const std::string& name, const char* expected, const AttributeValue& v) {
    throw Error(ErrorKind::Decode, "",
                "attribute \"" + name + "\" should be " + expected + " but is " +
                    AttributeTypeName(v.type()));
}

// Quotes at most the first 48 characters of the text, so a long bad value cannot swell the
// message.
void BadNumber(const std::string& name, const std::string& text, const char* what) {
    throw Error(ErrorKind::Decode, "",
                "attribute \"" + name + "\" holds \"" + text.substr(0, 48) + "\", " + what);
}

namespace {
// Formats each element in its own type, so a float is not widened to double on its way into a set.
template <class Float>
std::vector<std::string> NumberTexts(const std::vector<Float>& v) {
    std::vector<std::string> texts;
    texts.reserve(v.size());
    for (Float x : v) {
        texts.push_back(FormatNumber(x));
    }
    return texts;
}

// Reads an N as a whole number from lo to hi, both included. The bounds let the 32-bit and 64-bit
// members share one parser.
std::int64_t ReadInteger(const AttributeValue& a, const std::string& name, std::int64_t lo,
                         std::int64_t hi) {
    if (!a.Is(AttributeType::N)) {
        WrongType(name, "a number (N)", a);
    }
    auto value = ParseInteger(a.Scalar());
    if (!value) {
        BadNumber(name, a.Scalar(), "which is not a whole number in range");
    }
    // For a 32-bit member, 3000000000 fits the 64-bit value but exceeds 2147483647 and is refused
    // here rather than cut short by the caller's cast. With the 64-bit limits this test cannot
    // fail.
    if (*value < lo || *value > hi) {
        BadNumber(name, a.Scalar(), "which is out of range");
    }
    return *value;
}

// Takes the bare text, not an attribute, because the elements of a set are plain strings without a
// type of their own.
double ReadDouble(const std::string& text, const std::string& name) {
    auto value = ParseDouble(text);
    if (!value) {
        BadNumber(name, text, "which is not a number in range");
    }
    return *value;
}

// Reads either encoding whatever the field's kind, so items written as a set and items written as
// a list both load. Because v is emptied first, a throw leaves it empty or holding only the
// elements before the bad one.
template <class Float>
void ReadNumbers(const AttributeValue& a, std::vector<Float>& v, const std::string& name) {
    v.clear();
    if (a.Is(AttributeType::NS)) {
        // A set has no positions, so a bad element is reported under the attribute's own name.
        for (const auto& text : a.Set()) {
            v.push_back(static_cast<Float>(ReadDouble(text, name)));
        }
        return;
    }
    if (!a.Is(AttributeType::L)) {
        WrongType(name, "a list of numbers (L or NS)", a);
    }
    std::size_t index = 0;
    for (const auto& element : a.AsList()) {
        // The third element of "scores" is reported as "scores[2]".
        const std::string elementName = name + "[" + std::to_string(index++) + "]";
        if (!element.Is(AttributeType::N)) {
            WrongType(elementName, "a number (N)", element);
        }
        v.push_back(static_cast<Float>(ReadDouble(element.Scalar(), elementName)));
    }
}
}  // namespace

// An empty text is still written, as an empty S; leaving the attribute out takes the optional
// overload below.
std::optional<AttributeValue> Encode(const std::string& v, FieldKind) {
    return AttributeValue::String(v);
}
std::optional<AttributeValue> Encode(const std::optional<std::string>& v, FieldKind) {
    if (!v) {
        return std::nullopt;
    }
    return AttributeValue::String(*v);
}
std::optional<AttributeValue> Encode(std::int32_t v, FieldKind) {
    // The cast picks the 64-bit integer overload; a plain int would convert equally well to a
    // 64-bit integer and to a double.
    return AttributeValue::Number(static_cast<std::int64_t>(v));
}
std::optional<AttributeValue> Encode(std::int64_t v, FieldKind) {
    return AttributeValue::Number(v);
}
// Only the kind Bool gives a BOOL; every other kind, Auto included, gives N 1 or 0. Decode reads
// both forms.
std::optional<AttributeValue> Encode(bool v, FieldKind kind) {
    if (kind == FieldKind::Bool) {
        return AttributeValue::Bool(v);
    }
    return AttributeValue::Number(static_cast<std::int64_t>(v ? 1 : 0));
}
std::optional<AttributeValue> Encode(float v, FieldKind) {
    // Formatted while still a float: widened to double, 0.1f is 0.10000000149011612, and the extra
    // digits could end up in the item.
    return AttributeValue::Number(FormatNumber(v));
}
std::optional<AttributeValue> Encode(double v, FieldKind) {
    return AttributeValue::Number(v);
}
std::optional<AttributeValue> Encode(const std::optional<double>& v, FieldKind kind) {
    if (!v) {
        return std::nullopt;
    }
    return Encode(*v, kind);
}

// As a NumberList an empty vector is kept as an empty L; under any other kind it becomes a set,
// and an empty one is left out.
std::optional<AttributeValue> Encode(const std::vector<float>& v, FieldKind kind) {
    if (kind == FieldKind::NumberList) {
        AttributeValue::List list;
        list.reserve(v.size());
        for (float x : v) {
            list.push_back(AttributeValue::Number(FormatNumber(x)));
        }
        return AttributeValue::ListOf(std::move(list));
    }
    if (v.empty()) {
        return std::nullopt;  // DynamoDB has no empty sets
    }
    return AttributeValue::NumberSet(NumberTexts(v));
}
std::optional<AttributeValue> Encode(const std::vector<double>& v, FieldKind kind) {
    if (kind == FieldKind::NumberList) {
        AttributeValue::List list;
        list.reserve(v.size());
        for (double x : v) {
            list.push_back(AttributeValue::Number(x));
        }
        return AttributeValue::ListOf(std::move(list));
    }
    if (v.empty()) {
        return std::nullopt;
    }
    return AttributeValue::NumberSet(NumberTexts(v));
}
// Same choice as for numbers: StringList writes an L, even an empty one, and any other kind writes
// an SS or nothing.
std::optional<AttributeValue> Encode(const std::vector<std::string>& v, FieldKind kind) {
    if (kind == FieldKind::StringList) {
        AttributeValue::List list;
        list.reserve(v.size());
        for (const auto& s : v) {
            list.push_back(AttributeValue::String(s));
        }
        return AttributeValue::ListOf(std::move(list));
    }
    if (v.empty()) {
        return std::nullopt;
    }
    return AttributeValue::StringSet(v);
}
// As a set, an absent list and a present but empty one both give no attribute. Only StringList
// keeps them apart, as no attribute and an empty L.
std::optional<AttributeValue> Encode(const std::optional<std::vector<std::string>>& v,
                                     FieldKind kind) {
    if (!v) {
        return std::nullopt;
    }
    return Encode(*v, kind);
}
// An empty map is written as an empty M, not left out.
std::optional<AttributeValue> Encode(const std::map<std::string, std::int32_t>& v, FieldKind) {
    AttributeValue::Map map;
    for (const auto& [key, value] : v) {
        map.emplace(key, AttributeValue::Number(static_cast<std::int64_t>(value)));
    }
    return AttributeValue::MapOf(std::move(map));
}
std::optional<AttributeValue> Encode(const std::map<std::string, std::string>& v, FieldKind) {
    AttributeValue::Map map;
    for (const auto& [key, value] : v) {
        map.emplace(key, AttributeValue::String(value));
    }
    return AttributeValue::MapOf(std::move(map));
}

std::optional<AttributeValue> Encode(const std::vector<std::map<std::string, std::string>>& v,
                                     FieldKind kind) {
    AttributeValue::List list;
    list.reserve(v.size());
    for (const auto& map : v) {
        // The dereference relies on the map overload returning a value for every map, even an
        // empty one.
        list.push_back(*Encode(map, kind));
    }
    return AttributeValue::ListOf(std::move(list));
}

void Decode(const AttributeValue& a, std::string& v, const std::string& name) {
    if (!a.Is(AttributeType::S)) {
        WrongType(name, "a string (S)", a);
    }
    v = a.Scalar();
}
void Decode(const AttributeValue& a, std::optional<std::string>& v, const std::string& name) {
    if (!a.Is(AttributeType::S)) {
        WrongType(name, "a string (S)", a);
    }
    v = a.Scalar();
}
// The cast cannot lose digits, since ReadInteger has already refused whatever lies outside the
// 32-bit range.
void Decode(const AttributeValue& a, std::int32_t& v, const std::string& name) {
    v = static_cast<std::int32_t>(ReadInteger(a, name, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}
void Decode(const AttributeValue& a, std::int64_t& v, const std::string& name) {
    v = ReadInteger(a, name, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max());
}
void Decode(const AttributeValue& a, bool& v, const std::string& name) {
    if (a.Is(AttributeType::BOOL)) {
        v = a.AsBool();
        return;
    }
    if (!a.Is(AttributeType::N)) {
        WrongType(name, "a number (N) or BOOL", a);
    }
    auto value = ParseDouble(a.Scalar());
    if (!value) {
        BadNumber(name, a.Scalar(), "which is not a number");
    }
    // Any number but zero reads as true, so 2 counts as true just as 1 does.
    v = *value != 0;
}
void Decode(const AttributeValue& a, float& v, const std::string& name) {
    if (!a.Is(AttributeType::N)) {
        WrongType(name, "a number (N)", a);
    }
    v = static_cast<float>(ReadDouble(a.Scalar(), name));
}
void Decode(const AttributeValue& a, double& v, const std::string& name) {
    if (!a.Is(AttributeType::N)) {
        WrongType(name, "a number (N)", a);
    }
    v = ReadDouble(a.Scalar(), name);
}
// Decodes into a plain double first, so a throw leaves v as it was.
void Decode(const AttributeValue& a, std::optional<double>& v, const std::string& name) {
    double value = 0;
    Decode(a, value, name);
    v = value;
}
void Decode(const AttributeValue& a, std::vector<float>& v, const std::string& name) {
    ReadNumbers(a, v, name);
}
void Decode(const AttributeValue& a, std::vector<double>& v, const std::string& name) {
    ReadNumbers(a, v, name);
}
void Decode(const AttributeValue& a, std::vector<std::string>& v, const std::string& name) {
    v.clear();
    if (a.Is(AttributeType::SS)) {
        // Takes the set's elements in the order the attribute holds them, which need not be the
        // order they were saved in.
        v = a.Set();
        return;
    }
    if (!a.Is(AttributeType::L)) {
        WrongType(name, "a list of strings (SS or L)", a);
    }
    std::size_t index = 0;
    for (const auto& element : a.AsList()) {
        if (!element.Is(AttributeType::S)) {
            // The index goes up only after this check, so the first element is reported as [0];
            // the name is built only on failure.
            WrongType(name + "[" + std::to_string(index) + "]", "a string (S)", element);
        }
        ++index;
        v.push_back(element.Scalar());
    }
}
void Decode(const AttributeValue& a, std::optional<std::vector<std::string>>& v,
            const std::string& name) {
    // Filled aside and moved over at the end, so a bad element leaves the caller's list untouched,
    // unlike the plain overload.
    std::vector<std::string> values;
    Decode(a, values, name);
    v = std::move(values);
}
void Decode(const AttributeValue& a, std::map<std::string, std::int32_t>& v,
            const std::string& name) {
    if (!a.Is(AttributeType::M)) {
        WrongType(name, "a map (M)", a);
    }
    // Cleared only after the type check: an attribute that is no map leaves v alone, while a bad
    // entry leaves the entries read before it.
    v.clear();
    for (const auto& [key, value] : a.AsMap()) {
        std::int32_t number = 0;
        // The path grows by the key, so a bad entry "gold" in "wallet" is reported as
        // "wallet.gold".
        Decode(value, number, name + "." + key);
        v[key] = number;
    }
}
void Decode(const AttributeValue& a, std::map<std::string, std::string>& v,
            const std::string& name) {
    if (!a.Is(AttributeType::M)) {
        WrongType(name, "a map (M)", a);
    }
    v.clear();
    for (const auto& [key, value] : a.AsMap()) {
        if (!value.Is(AttributeType::S)) {
            WrongType(name + "." + key, "a string (S)", value);
        }
        v[key] = value.Scalar();
    }
}

void Decode(const AttributeValue& a, std::vector<std::map<std::string, std::string>>& v,
            const std::string& name) {
    if (!a.Is(AttributeType::L)) {
        WrongType(name, "a list of maps (L)", a);
    }
    v.clear();
    std::size_t index = 0;
    for (const auto& element : a.AsList()) {
        std::map<std::string, std::string> map;
        // Index and key add up: a wrong "id" in the second map of "slots" is reported as
        // "slots[1].id".
        Decode(element, map, name + "[" + std::to_string(index++) + "]");
        v.push_back(std::move(map));
    }
}

}  // namespace dynamo::detail
