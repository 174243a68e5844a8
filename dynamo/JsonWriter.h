#pragma once
// Items and attribute values written in the DynamoDB JSON wire form
// ({"Name":{"S":"Ana"},"Score":{"N":"12"}}), as requests carry them.
#include <string>
#include <string_view>

#include "dynamo/AttributeValue.h"

namespace dynamo {

// Throws Error (Validation) when a text is not valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);
void AppendValueJson(std::string& out, const AttributeValue& value);
void AppendItemJson(std::string& out, const Item& item);
std::string EncodeItem(const Item& item);
// For messages: a value's JSON, or its type with "<invalid text>" when it cannot be written.
std::string EncodeValueText(const AttributeValue& value);

}  // namespace dynamo
