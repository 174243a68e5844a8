// The listener that fails a test during which a missing wire was reported.
#include "tests/support/MissingWires.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "framework/RequiredWires.h"

namespace nuvtest {

namespace {

bool expected = false;

class MissingWireListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        expected = false;
        before_ = MissingWireCount();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::size_t reported = MissingWireCount() - before_;
        if (!expected) {
            EXPECT_EQ(reported, 0u)
                << "components reported missing wires (see the \"Missing wire:\" lines)";
        }
        expected = false;
    }

private:
    std::size_t before_ = 0;
};

// Before main: every program gets the listener without a line of its own.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new MissingWireListener);
    return true;
}();

}  // namespace

void ExpectMissingWires() {
    expected = true;
}

}  // namespace nuvtest
