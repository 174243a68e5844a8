#pragma once
// DynamoDB's rules for items, shared by the embedded store and the request checks:
// sizes as DynamoDB counts them, what a valid item is, and scan conditions.
#include <cstddef>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"
#include "dynamo/Store.h"

namespace dynamo {

constexpr std::size_t MAX_ITEM_BYTES = std::size_t{400} * 1024;
constexpr std::size_t SCAN_PAGE_BYTES = std::size_t{1024} * 1024;

std::size_t ItemSize(const Item& item);
std::size_t ValueSize(const AttributeValue& value);

// Throws Error (ValidationException) with DynamoDB's wording for the fault.
void ValidateItem(const Item& item);
void ValidateTableName(const std::string& name);
// Numbers in DynamoDB's canonical form, as the service stores them.
Item NormalizeItem(Item item);

bool MatchesConditions(const Item& item, const std::vector<ScanCondition>& conditions);

}  // namespace dynamo
