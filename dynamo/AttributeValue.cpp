#include "dynamo/AttributeValue.h"

#include <algorithm>

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Number.h"

namespace dynamo {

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

AttributeValue AttributeValue::String(std::string text) {
    AttributeValue v(AttributeType::S);
    v.scalar_ = std::move(text);
    return v;
}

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

AttributeValue AttributeValue::StringSet(std::vector<std::string> values) {
    AttributeValue v(AttributeType::SS);
    v.set_ = std::move(values);
    return v;
}

AttributeValue AttributeValue::NumberSet(std::vector<std::string> values) {
    for (const auto& text : values) {
        if (!IsNumberText(text)) {
            throw Error(ErrorKind::Validation, "ValidationException",
                        "\"" + text + "\" is not a decimal number");
        }
    }
    AttributeValue v(AttributeType::NS);
    v.set_ = std::move(values);
    return v;
}

AttributeValue AttributeValue::BinarySet(std::vector<std::string> values) {
    AttributeValue v(AttributeType::BS);
    v.set_ = std::move(values);
    return v;
}

AttributeValue AttributeValue::MapOf(Map values) {
    AttributeValue v(AttributeType::M);
    v.map_ = std::move(values);
    return v;
}

AttributeValue AttributeValue::ListOf(List values) {
    AttributeValue v(AttributeType::L);
    v.list_ = std::move(values);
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
            return NormalizeNumber(scalar_) == NormalizeNumber(other.scalar_);
        case AttributeType::SS:
        case AttributeType::BS:
        case AttributeType::NS: {
            // Sets have no order; numbers compare by value.
            if (set_.size() != other.set_.size()) {
                return false;
            }
            std::vector<std::string> a = set_;
            std::vector<std::string> b = other.set_;
            if (type_ == AttributeType::NS) {
                for (auto& s : a) {
                    s = NormalizeNumber(s);
                }
                for (auto& s : b) {
                    s = NormalizeNumber(s);
                }
            }
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            return a == b;
        }
        case AttributeType::M:
            return map_ == other.map_;
        case AttributeType::L:
            return list_ == other.list_;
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
