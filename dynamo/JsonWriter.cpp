/*
 * Serializes items and attribute values to DynamoDB JSON by appending to a string the caller owns.
 * AppendItemJson and AppendValueJson call each other for nested maps, and text passes through
 * AppendJsonString, which checks it as UTF-8 before escaping it. A failed check throws from any
 * depth and leaves the output half written, so the caller must discard it.
 */
#include "dynamo/JsonWriter.h"

#include <cstdint>

#include "dynamo/Error.h"
#include "dynamo/Number.h"
#include "dynamo/Utf8.h"
#include "engine/platform/Base64.h"
#include "engine/platform/JsonEscape.h"

namespace dynamo {

// Checks the whole text before appending, so a refused text adds nothing of its own to the output.
void AppendJsonString(std::string& out, std::string_view text) {
    if (auto bad = FindInvalidUtf8(text)) {
        throw Error(
            ErrorKind::Validation, "ValidationException",
            "text is not valid UTF-8 at byte " + FormatNumber(static_cast<std::int64_t>(*bad)));
    }
    engine::AppendJsonString(out, text);
}

void AppendValueJson(std::string& out, const AttributeValue& value) {
    out += "{\"";
    out += AttributeTypeName(value.type());
    out += "\":";
    switch (value.type()) {
        case AttributeType::S:
        case AttributeType::N:
            // Numbers are written as quoted strings, {"N":"12"}, which keeps their decimal text
            // exact.
            AppendJsonString(out, value.Scalar());
            break;
        case AttributeType::B:
            out += '"';
            // Raw bytes need no UTF-8 check, as base64 yields plain ASCII.
            out += engine::Base64Encode(value.Scalar());
            out += '"';
            break;
        case AttributeType::SS:
        case AttributeType::NS:
        case AttributeType::BS: {
            out += '[';
            bool first = true;
            for (const auto& s : value.Set()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                if (value.type() == AttributeType::BS) {
                    out += '"';
                    out += engine::Base64Encode(s);
                    out += '"';
                } else {
                    AppendJsonString(out, s);
                }
            }
            out += ']';
            break;
        }
        case AttributeType::M:
            AppendItemJson(out, value.AsMap());
            break;
        case AttributeType::L: {
            out += '[';
            bool first = true;
            for (const auto& v : value.AsList()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                AppendValueJson(out, v);
            }
            out += ']';
            break;
        }
        case AttributeType::NUL:
            // The payload of NULL is the word true, the one form the reader accepts for it.
            out += "true";
            break;
        case AttributeType::BOOL:
            out += value.AsBool() ? "true" : "false";
            break;
    }
    out += '}';
}

void AppendItemJson(std::string& out, const Item& item) {
    out += '{';
    bool first = true;
    for (const auto& [name, value] : item) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, name);
        out += ':';
        AppendValueJson(out, value);
    }
    out += '}';
}

std::string EncodeItem(const Item& item) {
    std::string out;
    AppendItemJson(out, item);
    return out;
}

std::string EncodeValueText(const AttributeValue& value) {
    std::string out;
    try {
        AppendValueJson(out, value);
    } catch (const Error&) {
        // Assigning replaces whatever was appended before the throw, so no broken fragment shows
        // up in a message.
        out = "{\"" + std::string(AttributeTypeName(value.type())) + "\":<invalid text>}";
    }
    return out;
}

}  // namespace dynamo
