#pragma once
// Every test program fails a test during which a component reported a missing wire
// (framework/RequiredWires.h): a wiring function that forgets a field is caught by the
// first test that runs it. A test that provokes the report on purpose says so.
namespace nuvtest {

// The running test reports missing wires on purpose; they do not fail it.
void ExpectMissingWires();

}  // namespace nuvtest
