/*
 * Checks, measures and normalizes items by walking their attribute values recursively. Validation
 * stops at the first broken rule by throwing a ValidationException, and it tests the values before
 * the total size. Measuring adds up sizes from the innermost values outward, and normalizing
 * rewrites numbers at any depth. Nothing here keeps state, and validating does not normalize, so a
 * caller that wants both must call both.
 */
#include "dynamo/ItemRules.h"

#include <algorithm>
#include <set>

#include "dynamo/Error.h"
#include "dynamo/Number.h"

namespace dynamo {

namespace {
// Two significant digits share a byte, an odd one takes a whole byte, and one byte is added on
// top: 5 digits give (5 + 1) / 2 + 1 = 4.
std::size_t NumberSize(const std::string& text) {
    return static_cast<std::size_t>(SignificantDigits(text) + 1) / 2 + 1;
}

[[noreturn]] void Invalid(const std::string& what) {
    throw Error(ErrorKind::Validation, "ValidationException",
                "One or more parameter values were invalid: " + what);
}

// Recurses through maps and lists with `depth` counted from 1 at the attribute itself. A map
// extends `name` to a dotted path such as "a.b" for the messages, while list elements keep the
// list's name.
void ValidateValue(const std::string& name, const AttributeValue& v, int depth) {
    // Tested before descending, so the recursion is bounded: a value inside 32 nested containers
    // arrives with depth 33 and is refused.
    if (depth > 32) {
        Invalid("Nesting Levels have exceeded supported limits");
    }
    switch (v.type()) {
        case AttributeType::N:
            if (SignificantDigits(v.Scalar()) > 38) {
                Invalid("Attempting to store more than 38 significant digits in " + name);
            }
            break;
        case AttributeType::SS:
        case AttributeType::NS:
        case AttributeType::BS: {
            if (v.Set().empty()) {
                Invalid("An empty set is not allowed for attribute " + name);
            }
            std::set<std::string> seen;
            for (const auto& s : v.Set()) {
                // Number sets are compared in normalized form, so two spellings of one number
                // count as duplicates; strings and binaries are compared as they are.
                if (!seen.insert(v.Is(AttributeType::NS) ? NormalizeNumber(s) : s).second) {
                    Invalid("Input collection contains duplicates for attribute " + name);
                }
            }
            break;
        }
        case AttributeType::M:
            for (const auto& [key, inner] : v.AsMap()) {
                ValidateValue(name + "." + key, inner, depth + 1);
            }
            break;
        case AttributeType::L:
            for (const auto& inner : v.AsList()) {
                ValidateValue(name, inner, depth + 1);
            }
            break;
        default:
            break;
    }
}

// Works on its own copy: nested values are moved out, normalized and put back in place, while a
// number set is rebuilt with its members in the same order. Types without numbers come back
// unchanged.
AttributeValue NormalizeValue(AttributeValue v) {
    switch (v.type()) {
        case AttributeType::N:
            return AttributeValue::Number(NormalizeNumber(v.Scalar()));
        case AttributeType::NS: {
            std::vector<std::string> members;
            for (const auto& s : v.Set()) {
                members.push_back(NormalizeNumber(s));
            }
            return AttributeValue::NumberSet(std::move(members));
        }
        case AttributeType::M: {
            for (auto& [key, inner] : v.AsMap()) {
                inner = NormalizeValue(std::move(inner));
            }
            return v;
        }
        case AttributeType::L:
            for (auto& inner : v.AsList()) {
                inner = NormalizeValue(std::move(inner));
            }
            return v;
        default:
            return v;
    }
}
}  // namespace

// Containers cost 3 bytes plus 1 for each element, besides the contents: a map holding "ab" with
// the string "xyz" counts 3 + 1 + 2 + 3 = 9. Sets have no such overhead.
std::size_t ValueSize(const AttributeValue& value) {
    switch (value.type()) {
        case AttributeType::S:
        case AttributeType::B:
            return value.Scalar().size();
        case AttributeType::N:
            return NumberSize(value.Scalar());
        case AttributeType::SS:
        case AttributeType::BS: {
            std::size_t n = 0;
            for (const auto& s : value.Set()) {
                n += s.size();
            }
            return n;
        }
        case AttributeType::NS: {
            std::size_t n = 0;
            for (const auto& s : value.Set()) {
                n += NumberSize(s);
            }
            return n;
        }
        case AttributeType::M: {
            std::size_t n = 3;
            for (const auto& [key, inner] : value.AsMap()) {
                n += 1 + key.size() + ValueSize(inner);
            }
            return n;
        }
        case AttributeType::L: {
            std::size_t n = 3;
            for (const auto& inner : value.AsList()) {
                n += 1 + ValueSize(inner);
            }
            return n;
        }
        case AttributeType::NUL:
        case AttributeType::BOOL:
            return 1;
    }
    // Reached only by a type the switch does not name; a new type needs its own case or it counts
    // as nothing.
    return 0;
}

std::size_t ItemSize(const Item& item) {
    std::size_t n = 0;
    for (const auto& [name, value] : item) {
        n += name.size() + ValueSize(value);
    }
    return n;
}

void ValidateItem(const Item& item) {
    for (const auto& [name, value] : item) {
        if (name.empty()) {
            Invalid("An attribute name may not be empty");
        }
        ValidateValue(name, value, 1);
    }
    // Names count toward the limit too, and exactly MAX_ITEM_BYTES still passes. Measuring after
    // the loop means ValueSize recurses only into values whose depth was already checked.
    if (ItemSize(item) > MAX_ITEM_BYTES) {
        throw Error(ErrorKind::Validation, "ValidationException",
                    "Item size has exceeded the maximum allowed size");
    }
}

void ValidateTableName(const std::string& name) {
    // Spelled-out ranges keep the test independent of the locale, which std::isalnum would not be.
    const bool charsOk = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
    if (name.size() < 3 || name.size() > 255 || !charsOk) {
        throw Error(ErrorKind::Validation, "ValidationException",
                    "Invalid table name: it must be 3 to 255 letters, digits, '_', '-' or '.'");
    }
}

Item NormalizeItem(Item item) {
    for (auto& [name, value] : item) {
        value = NormalizeValue(std::move(value));
    }
    return item;
}

// All conditions must hold, so an empty list matches every item. A missing attribute fails
// whatever the operator is; with an operator other than Equal, its presence is enough.
bool MatchesConditions(const Item& item, const std::vector<ScanCondition>& conditions) {
    for (const auto& c : conditions) {
        auto it = item.find(c.attribute);
        if (it == item.end()) {
            return false;
        }
        if (c.op == ScanOperator::Equal && !(it->second == c.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace dynamo
