#pragma once
// The DynamoDB JSON wire form of items ({"Name":{"S":"Ana"},"Score":{"N":"12"}}),
// with a writer and a strict reader of our own: the reader builds attribute
// values straight from the bytes, refuses anything that is not well-formed
// (bad UTF-8, lone surrogates, wrong value shapes, nesting deeper than DynamoDB
// allows) and never crashes on outside input.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dynamo/AttributeValue.h"
#include "dynamo/Store.h"

namespace dynamo {

// Throws Error (Validation) when a text is not valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text);
void AppendValueJson(std::string& out, const AttributeValue& value);
void AppendItemJson(std::string& out, const Item& item);
std::string EncodeItem(const Item& item);
std::string EncodeValueText(const AttributeValue& value);

// Throws Error (Decode) with the byte offset of the fault.
Item DecodeItem(std::string_view json);
AttributeValue DecodeValue(std::string_view json);

// Scan and GetItem answers.
ScanPage DecodeScanResponse(std::string_view json);
// The "Item" of a GetItem answer; nothing when the answer has none.
std::optional<Item> DecodeGetItemResponse(std::string_view json);

}  // namespace dynamo
