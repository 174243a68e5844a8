/*
 * Declares the Encode and Decode overloads that carry a member to and from its attribute, and
 * defines the ones for nested records as templates. Those hand the work to the record's own
 * schema, ToItem on the way out and FromItem on the way in, so a type takes part by offering a
 * static Schema(). Encode answers with an empty optional when no attribute should be written.
 * Decode throws a Decode error that names the faulty element by its path.
 */
#pragma once
// Conversions between one record member and one attribute value, chosen by the
// member's C++ type and the field's declared kind. Absent texts and lists turn
// into absent attributes; a NULL attribute reads as absent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"

namespace dynamo {

// Among the overloads below, the kind steers only bools and the lists of numbers or strings; the
// others encode by C++ type alone. Decode takes no kind and goes by the type the attribute really
// has.
enum class FieldKind {
    Auto,          // the default encoding of the member's type
    String,        // S
    Number,        // N
    BoolAsNumber,  // N "1" / "0" (the default for bool)
    Bool,          // BOOL
    StringSet,     // SS (the default for string lists)
    NumberSet,     // NS (the default for number lists)
    StringList,    // L of S
    NumberList,    // L of N: keeps order and repeats
    Map,           // M
    Record,        // M with the nested record's own fields
    RecordList,    // L of M
};

// A declaration is enough here: the templates reach the schema through U::Schema(), so its full
// definition is needed only where they are instantiated.
template <class T>
class RecordSchema;

// The return type must match exactly. A class that merely inherits Schema() from a mapped base
// does not qualify, because it gets the base's RecordSchema, nor does one that returns its schema
// by value.
template <class T>
concept MappedRecord = requires {
    { T::Schema() } -> std::same_as<const RecordSchema<T>&>;
};

namespace detail {

// Being noreturn is part of the contract: callers use the value right after the check as if it had
// passed.
[[noreturn]] void WrongType(const std::string& name, const char* expected, const AttributeValue& v);
[[noreturn]] void BadNumber(const std::string& name, const std::string& text, const char* what);

// An empty result means the attribute is left out of the item, so callers must test it before use.
std::optional<AttributeValue> Encode(const std::string& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::optional<std::string>& v, FieldKind kind);
std::optional<AttributeValue> Encode(std::int32_t v, FieldKind kind);
std::optional<AttributeValue> Encode(std::int64_t v, FieldKind kind);
std::optional<AttributeValue> Encode(bool v, FieldKind kind);
std::optional<AttributeValue> Encode(float v, FieldKind kind);
std::optional<AttributeValue> Encode(double v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::optional<double>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::vector<float>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::vector<double>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::vector<std::string>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::optional<std::vector<std::string>>& v,
                                     FieldKind kind);
std::optional<AttributeValue> Encode(const std::map<std::string, std::int32_t>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::map<std::string, std::string>& v, FieldKind kind);
std::optional<AttributeValue> Encode(const std::vector<std::map<std::string, std::string>>& v,
                                     FieldKind kind);

// The name serves only error messages. After a throw, a list or map target may be emptied or
// partly filled, so its content should not be used.
void Decode(const AttributeValue& a, std::string& v, const std::string& name);
void Decode(const AttributeValue& a, std::optional<std::string>& v, const std::string& name);
void Decode(const AttributeValue& a, std::int32_t& v, const std::string& name);
void Decode(const AttributeValue& a, std::int64_t& v, const std::string& name);
void Decode(const AttributeValue& a, bool& v, const std::string& name);
void Decode(const AttributeValue& a, float& v, const std::string& name);
void Decode(const AttributeValue& a, double& v, const std::string& name);
void Decode(const AttributeValue& a, std::optional<double>& v, const std::string& name);
void Decode(const AttributeValue& a, std::vector<float>& v, const std::string& name);
void Decode(const AttributeValue& a, std::vector<double>& v, const std::string& name);
void Decode(const AttributeValue& a, std::vector<std::string>& v, const std::string& name);
void Decode(const AttributeValue& a, std::optional<std::vector<std::string>>& v,
            const std::string& name);
void Decode(const AttributeValue& a, std::map<std::string, std::int32_t>& v,
            const std::string& name);
void Decode(const AttributeValue& a, std::map<std::string, std::string>& v,
            const std::string& name);
void Decode(const AttributeValue& a, std::vector<std::map<std::string, std::string>>& v,
            const std::string& name);

// Always yields a value: the nested record is written as an M whatever the kind.
template <MappedRecord U>
std::optional<AttributeValue> Encode(const U& v, FieldKind) {
    return AttributeValue::MapOf(U::Schema().ToItem(v));
}
// An empty vector becomes an empty L, so it is written rather than left out.
template <MappedRecord U>
std::optional<AttributeValue> Encode(const std::vector<U>& v, FieldKind) {
    AttributeValue::List list;
    list.reserve(v.size());
    for (const auto& element : v) {
        list.push_back(AttributeValue::MapOf(U::Schema().ToItem(element)));
    }
    return AttributeValue::ListOf(std::move(list));
}
template <MappedRecord U>
void Decode(const AttributeValue& a, U& v, const std::string& name) {
    if (!a.Is(AttributeType::M)) {
        WrongType(name, "a map (M)", a);
    }
    // The record is not reset first, so a member that FromItem does not set keeps what the caller
    // had in it. For "home" the prefix handed on is "home.".
    U::Schema().FromItem(a.AsMap(), v, name + ".");
}
template <MappedRecord U>
void Decode(const AttributeValue& a, std::vector<U>& v, const std::string& name) {
    if (!a.Is(AttributeType::L)) {
        WrongType(name, "a list (L)", a);
    }
    // Emptied only once the attribute is known to be a list; a bad element later on leaves the
    // records before it in v.
    v.clear();
    v.reserve(a.AsList().size());
    std::size_t index = 0;
    for (const auto& element : a.AsList()) {
        const std::string elementName = name + "[" + std::to_string(index++) + "]";
        if (!element.Is(AttributeType::M)) {
            WrongType(elementName, "a map (M)", element);
        }
        // A fresh record for each element, so nothing carries over from the one before.
        U u{};
        U::Schema().FromItem(element.AsMap(), u, elementName + ".");
        v.push_back(std::move(u));
    }
}

}  // namespace detail
}  // namespace dynamo
