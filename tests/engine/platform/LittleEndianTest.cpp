// Little-endian numbers: the byte order written, reads at the end of the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/LittleEndian.h"

namespace {

TEST(LittleEndian, WritesLowestByteFirstIntoAnyByteContainer) {
    std::vector<std::uint8_t> bytes;
    engine::AppendLittleEndian(bytes, std::uint16_t{0x1234});
    engine::AppendLittleEndian(bytes, std::uint32_t{0xA1B2C3D4});
    engine::AppendLittleEndian(bytes, std::uint64_t{0x0102030405060708});
    const std::vector<std::uint8_t> expected = {0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x08,
                                                0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(bytes, expected);
    std::string text;
    engine::AppendLittleEndian(text, std::uint32_t{0x00FF0041});
    EXPECT_EQ(text, std::string("\x41\x00\xFF\x00", 4));
}

TEST(LittleEndian, ReadsBackAndStopsShortOfTheEnd) {
    const std::vector<std::uint8_t> bytes = {0xD4, 0xC3, 0xB2, 0xA1, 0x34, 0x12, 0x99};
    std::size_t pos = 0;
    std::uint32_t word = 0;
    ASSERT_TRUE(engine::ReadLittleEndian(std::span(bytes), pos, word));
    EXPECT_EQ(word, 0xA1B2C3D4u);
    EXPECT_EQ(pos, 4u);
    std::uint16_t half = 0;
    ASSERT_TRUE(engine::ReadLittleEndian(std::span(bytes), pos, half));
    EXPECT_EQ(half, 0x1234u);
    // One byte left: a 16-bit read fails and moves nothing; so does a position past the end.
    half = 7;
    EXPECT_FALSE(engine::ReadLittleEndian(std::span(bytes), pos, half));
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(half, 7u);
    std::size_t past = 100;
    EXPECT_FALSE(engine::ReadLittleEndian(std::span(bytes), past, half));
    EXPECT_EQ(past, 100u);
}

}  // namespace
