/*
 * Builds, copies and compares attribute values. Each factory sets the type tag and fills one
 * matching store: the flag, the scalar text or a heap block that holds a set, map or list. That
 * block is created on first write, and read access to a value without one falls back to shared
 * empty containers. Number text is checked when a value is made but kept as written, so equality
 * has to normalize it. Maps and lists hold further values, which makes copying and comparing
 * recursive.
 */
#include "dynamo/AttributeValue.h"

#include <algorithm>

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"

namespace dynamo {

// The switch has no default, so compilers can warn when a new type is not handled. The "?" is
// reached only by a value outside the enumeration.
const char* AttributeTypeName(AttributeType type) {
    switch (type) {
        case AttributeType::S:
            return "S";
        case AttributeType::N:
            return "N";
        case AttributeType::B:
            return "B";
        case AttributeType::SS:
            return "SS";
        case AttributeType::NS:
            return "NS";
        case AttributeType::BS:
            return "BS";
        case AttributeType::M:
            return "M";
        case AttributeType::L:
            return "L";
        case AttributeType::NUL:
            return "NULL";
        case AttributeType::BOOL:
            return "BOOL";
    }
    return "?";
}

// The block has a single owner, so a copy needs its own. Copying it copies each nested value
// through this constructor, and the cost grows with the whole tree.
AttributeValue::AttributeValue(const AttributeValue& other)
    : type_(other.type_),
      bool_(other.bool_),
      scalar_(other.scalar_),
      parts_(other.parts_ ? std::make_unique<Composite>(*other.parts_) : nullptr) {}

AttributeValue& AttributeValue::operator=(const AttributeValue& other) {
    if (this != &other) {
        // The copy is finished before anything in this value changes. A failed allocation
        // therefore leaves it as it was, and assigning a value from inside its own list or map
        // works, because the source is read before the old block is freed.
        AttributeValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AttributeValue::~AttributeValue() = default;

// Creates the block on first use, so a plain scalar never pays for one.
AttributeValue::Composite& AttributeValue::Parts() {
    if (!parts_) {
        parts_ = std::make_unique<Composite>();
    }
    return *parts_;
}

namespace {
// Returned by reference from the const accessors when there is no block, so reading needs no
// allocation.
const std::vector<std::string> NO_MEMBERS;
const AttributeValue::Map NO_MAP;
const AttributeValue::List NO_LIST;
}  // namespace

const std::vector<std::string>& AttributeValue::Set() const {
    return parts_ ? parts_->set : NO_MEMBERS;
}
const AttributeValue::Map& AttributeValue::AsMap() const {
    return parts_ ? parts_->map : NO_MAP;
}
// Even a read through this overload creates the block, and the type does not change: calling it on
// a string leaves it a string. Use the const overload just to look.
AttributeValue::Map& AttributeValue::AsMap() {
    return Parts().map;
}
const AttributeValue::List& AttributeValue::AsList() const {
    return parts_ ? parts_->list : NO_LIST;
}
AttributeValue::List& AttributeValue::AsList() {
    return Parts().list;
}

AttributeValue AttributeValue::String(std::string text) {
    AttributeValue v(AttributeType::S);
    v.scalar_ = std::move(text);
    return v;
}

// The text is stored exactly as given once it passes the check, without normalizing.
AttributeValue AttributeValue::Number(std::string text) {
    if (!IsNumberText(text)) {
        throw Error(ErrorKind::Validation, "ValidationException",
                    "\"" + text + "\" is not a decimal number");
    }
    AttributeValue v(AttributeType::N);
    v.scalar_ = std::move(text);
    return v;
}

AttributeValue AttributeValue::Number(std::int64_t value) {
    AttributeValue v(AttributeType::N);
    v.scalar_ = FormatNumber(value);
    return v;
}

AttributeValue AttributeValue::Number(double value) {
    AttributeValue v(AttributeType::N);
    v.scalar_ = FormatNumber(value);
    return v;
}

AttributeValue AttributeValue::Binary(std::string bytes) {
    AttributeValue v(AttributeType::B);
    v.scalar_ = std::move(bytes);
    return v;
}

// Order and duplicates are kept as given; nothing here enforces set rules.
AttributeValue AttributeValue::StringSet(std::vector<std::string> values) {
    AttributeValue v(AttributeType::SS);
    v.Parts().set = std::move(values);
    return v;
}

AttributeValue AttributeValue::NumberSet(std::vector<std::string> values) {
    // All members are checked before the value is built, so one bad text rejects the whole set. An
    // empty list passes.
    for (const auto& text : values) {
        if (!IsNumberText(text)) {
            throw Error(ErrorKind::Validation, "ValidationException",
                        "\"" + text + "\" is not a decimal number");
        }
    }
    AttributeValue v(AttributeType::NS);
    v.Parts().set = std::move(values);
    return v;
}

AttributeValue AttributeValue::BinarySet(std::vector<std::string> values) {
    AttributeValue v(AttributeType::BS);
    v.Parts().set = std::move(values);
    return v;
}

AttributeValue AttributeValue::MapOf(Map values) {
    AttributeValue v(AttributeType::M);
    v.Parts().map = std::move(values);
    return v;
}

AttributeValue AttributeValue::ListOf(List values) {
    AttributeValue v(AttributeType::L);
    v.Parts().list = std::move(values);
    return v;
}

AttributeValue AttributeValue::Null() {
    return AttributeValue(AttributeType::NUL);
}

AttributeValue AttributeValue::Bool(bool value) {
    AttributeValue v(AttributeType::BOOL);
    v.bool_ = value;
    return v;
}

bool AttributeValue::operator==(const AttributeValue& other) const {
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case AttributeType::S:
        case AttributeType::B:
            return scalar_ == other.scalar_;
        case AttributeType::N:
            // Compares the normalized forms, as the same number can be written in several ways.
            return NormalizeNumber(scalar_) == NormalizeNumber(other.scalar_);
        case AttributeType::SS:
        case AttributeType::BS:
        case AttributeType::NS: {
            // Sets have no order; numbers compare by value.
            if (Set().size() != other.Set().size()) {
                return false;
            }
            // Works on copies, so that sorting does not disturb the stored order.
            std::vector<std::string> a = Set();
            std::vector<std::string> b = other.Set();
            if (type_ == AttributeType::NS) {
                // Normalizing has to come before sorting, or equal numbers written differently
                // could land in different places.
                for (auto& s : a) {
                    s = NormalizeNumber(s);
                }
                for (auto& s : b) {
                    s = NormalizeNumber(s);
                }
            }
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            // Duplicates count: {a, a, b} and {a, b, b} have the same size but are not equal.
            return a == b;
        }
        case AttributeType::M:
            return AsMap() == other.AsMap();
        case AttributeType::L:
            // Unlike sets, lists compare element by element in order.
            return AsList() == other.AsList();
        case AttributeType::NUL:
            return true;
        case AttributeType::BOOL:
            return bool_ == other.bool_;
    }
    return false;
}

std::string Describe(const AttributeValue& value) {
    return EncodeValueText(value);
}

}  // namespace dynamo
