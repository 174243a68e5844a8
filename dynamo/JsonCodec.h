#pragma once
// The DynamoDB JSON wire form both ways: the writer and the strict reader.
#include "dynamo/JsonReader.h"
#include "dynamo/JsonWriter.h"
