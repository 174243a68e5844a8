# The store double is the tests' (tests/support/ControlledStore.h), whose read signal
# speaks GoogleTest: the bench needs its headers and library as the tests do.
find_package(GTest REQUIRED)
nuv_bench(bench_outbox SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/OutboxBench.cpp
          LIBS backend dynamo GTest::gtest)
