#pragma once
// A strict reader of the DynamoDB JSON wire form: it builds attribute values straight
// from the bytes, refuses anything that is not well-formed (bad UTF-8, lone surrogates,
// wrong value shapes, nesting deeper than DynamoDB allows) and never crashes on outside
// input.
#include <optional>
#include <string_view>

#include "dynamo/AttributeValue.h"
#include "dynamo/Store.h"

namespace dynamo {

// Throws Error (Decode) with the byte offset of the fault.
Item DecodeItem(std::string_view json);
AttributeValue DecodeValue(std::string_view json);

// Scan and GetItem answers.
ScanPage DecodeScanResponse(std::string_view json);
// The "Item" of a GetItem answer; nothing when the answer has none.
std::optional<Item> DecodeGetItemResponse(std::string_view json);

}  // namespace dynamo
