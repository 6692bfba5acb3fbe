// The two measures frame_check takes of a captured frame, on small made-up frames
// whose shares are known.
#include "frame_statistics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

const Rgb kVaried{0, 0, 1};

// A 10 x 3 frame: the first `count` pixels take `first`, the rest `rest`, or each a
// colour of its own (none near-black) when `rest` is kVaried.
std::vector<uint8_t> frame(int count, Rgb first, Rgb rest) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 30; ++i) {
        Rgb c = i < count ? first : rest;
        const bool varied = rest.r == kVaried.r && rest.g == kVaried.g && rest.b == kVaried.b;
        if (i >= count && varied) c = {uint8_t(40 + 8 * (i % 20)), uint8_t(40 + 8 * (i / 20)), 0};
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
}

struct StatisticsCase {
    const char* name;
    int count;
    Rgb first, rest;
    double nearBlack, flatColour;
    bool passes;
};

class FrameStatisticsTable : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(FrameStatisticsTable, CountsNearBlackPixelsAndTheLargestColourBin) {
    const StatisticsCase& c = GetParam();
    const std::vector<uint8_t> rgb = frame(c.count, c.first, c.rest);
    const FrameStatistics s = measureFrame(rgb.data(), 10, 3);
    EXPECT_DOUBLE_EQ(s.nearBlack, c.nearBlack);
    EXPECT_DOUBLE_EQ(s.flatColour, c.flatColour);
    EXPECT_EQ(framePasses(s), c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameStatisticsTable,
    ::testing::Values(
        // Black below 24 in every channel; one bright channel is enough to leave it.
        StatisticsCase{"third_black", 10, {23, 23, 23}, kVaried, 10 / 30.0, 10 / 30.0, true},
        StatisticsCase{"bright_channel", 10, {23, 24, 0}, kVaried, 0.0, 10 / 30.0, true},
        StatisticsCase{"over_a_third_black", 11, {0, 0, 0}, kVaried, 11 / 30.0, 11 / 30.0, false},
        StatisticsCase{"half_one_colour", 15, {90, 0, 0}, kVaried, 0.0, 0.5, true},
        StatisticsCase{"over_half_one_colour", 16, {90, 0, 0}, kVaried, 0.0, 16 / 30.0, false},
        // Bins are 8 levels wide: 8 and 15 share one, 15 and 16 do not.
        StatisticsCase{"one_bin", 15, {8, 100, 200}, {15, 103, 207}, 0.0, 1.0, false},
        StatisticsCase{"bin_edge", 15, {15, 100, 200}, {16, 100, 200}, 0.0, 0.5, true},
        StatisticsCase{"fog_and_black", 10, {0, 0, 0}, {51, 51, 71}, 10 / 30.0, 20 / 30.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameStatistics, NamesTheLargestBinByItsLowestValues) {
    const std::vector<uint8_t> rgb = frame(20, {149, 149, 207}, {0, 0, 0});
    const FrameStatistics s = measureFrame(rgb.data(), 10, 3);
    EXPECT_EQ(s.flatRed, 144);
    EXPECT_EQ(s.flatGreen, 144);
    EXPECT_EQ(s.flatBlue, 200);
}

} // namespace
