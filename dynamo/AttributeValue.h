#pragma once
// One DynamoDB attribute value of any of the ten wire types. Numbers keep their
// decimal text, as DynamoDB does, so no precision is lost between reading and
// writing an item back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "dynamo/FlatMap.h"

namespace dynamo {

enum class AttributeType { S, N, B, SS, NS, BS, M, L, NUL, BOOL };

// The wire name of a type: "S", "N", …, "NULL", "BOOL".
const char* AttributeTypeName(AttributeType type);

class AttributeValue;
using Item = FlatMap<AttributeValue>;

class AttributeValue {
public:
    using Map = FlatMap<AttributeValue>;
    using List = std::vector<AttributeValue>;

    AttributeValue() : type_(AttributeType::NUL) {}
    AttributeValue(const AttributeValue& other);
    AttributeValue& operator=(const AttributeValue& other);
    AttributeValue(AttributeValue&&) noexcept = default;
    AttributeValue& operator=(AttributeValue&&) noexcept = default;
    ~AttributeValue();

    static AttributeValue String(std::string text);
    // The text must be a decimal number; throws Error otherwise.
    static AttributeValue Number(std::string text);
    static AttributeValue Number(std::int64_t value);
    static AttributeValue Number(double value);
    static AttributeValue Binary(std::string bytes);
    static AttributeValue StringSet(std::vector<std::string> values);
    static AttributeValue NumberSet(std::vector<std::string> values);
    static AttributeValue BinarySet(std::vector<std::string> values);
    static AttributeValue MapOf(Map values);
    static AttributeValue ListOf(List values);
    static AttributeValue Null();
    static AttributeValue Bool(bool value);

    AttributeType type() const { return type_; }
    bool Is(AttributeType t) const { return type_ == t; }

    // S text, N decimal text or B bytes.
    const std::string& Scalar() const { return scalar_; }
    // SS, NS or BS members.
    const std::vector<std::string>& Set() const;
    const Map& AsMap() const;
    Map& AsMap();
    const List& AsList() const;
    List& AsList();
    bool AsBool() const { return bool_; }

    bool operator==(const AttributeValue& other) const;
    bool operator!=(const AttributeValue& other) const { return !(*this == other); }

private:
    explicit AttributeValue(AttributeType t) : type_(t) {}

    // Sets, maps and lists live apart, so the common scalar values stay small and
    // cheap to move.
    struct Composite;
    Composite& Parts();

    AttributeType type_;
    bool bool_ = false;
    std::string scalar_;
    std::unique_ptr<Composite> parts_;
};

struct AttributeValue::Composite {
    std::vector<std::string> set;
    Map map;
    List list;
};

// A short readable form for messages and test output: {"S":"x"} style.
std::string Describe(const AttributeValue& value);

}  // namespace dynamo
