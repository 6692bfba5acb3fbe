// The measures frame_check takes of a captured frame, and of its change from the frame
// before, on small made-up frames whose values are known.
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

// A w x h frame whose pixel (x, y) is colour(x, y).
template <typename Colour> std::vector<uint8_t> painted(int w, int h, Colour colour) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return rgb;
}

TEST(FrameChange, IsTheMeanOverBlocksOfTheLargestChannelShiftOfTheirMeanColour) {
    const auto grey = [](int, int) { return Rgb{100, 100, 100}; };
    const std::vector<uint8_t> before = painted(40, 32, grey);
    EXPECT_EQ(frameChange(before.data(), before.data(), 40, 32), 0.0);
    // Red up 10 and blue down 30 everywhere: the channel that moved most counts.
    const std::vector<uint8_t> tinted = painted(40, 32, [](int, int) { return Rgb{110, 100, 70}; });
    EXPECT_DOUBLE_EQ(frameChange(before.data(), tinted.data(), 40, 32), 30.0);
    // The 8 columns beyond the first 32 are a block of their own, as much as a whole one:
    // 64 brighter there is a change of 32 over the two blocks.
    const std::vector<uint8_t> edge = painted(40, 32, [](int x, int) {
        return x < 32 ? Rgb{100, 100, 100} : Rgb{164, 164, 164};
    });
    EXPECT_DOUBLE_EQ(frameChange(before.data(), edge.data(), 40, 32), 32.0);
    // Bright pixels that only move within their block change nothing.
    const auto dot = [](int at) {
        return [at](int x, int y) { return x == at && y == 5 ? Rgb{255, 0, 0} : Rgb{0, 0, 0}; };
    };
    EXPECT_EQ(frameChange(painted(40, 32, dot(3)).data(), painted(40, 32, dot(20)).data(), 40, 32),
              0.0);
}

// A view that drifts moves its detail a few pixels; a cut puts another picture there.
TEST(FrameChange, TellsADriftingViewFromACut) {
    const auto hills = [](int shift) {
        return [shift](int x, int y) {
            const int u = x + shift;
            const bool ground = y > 120 + 40 * ((u / 50) % 2) + u % 50 / 2;
            const bool post = u % 90 < 6;
            return post ? Rgb{60, 60, 60} : ground ? Rgb{40, 70, 30} : Rgb{150, 150, 210};
        };
    };
    const std::vector<uint8_t> view = painted(256, 192, hills(0));
    const double drifted = frameChange(view.data(), painted(256, 192, hills(4)).data(), 256, 192);
    const double cut = frameChange(view.data(), painted(256, 192, hills(137)).data(), 256, 192);
    EXPECT_LT(drifted, 5.0);
    EXPECT_GT(cut, 25.0);
}

struct CutCase {
    const char* name;
    double before, change, after;
    double rise;
    bool cut;
};

class CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTable, IsALargeChangeOrOneThatRisesAboveBothNeighbours) {
    const CutCase& c = GetParam();
    EXPECT_DOUBLE_EQ(changeRise(c.before, c.change, c.after), c.rise);
    EXPECT_EQ(cutBetween(c.before, c.change, c.after), c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CutTable,
    ::testing::Values(CutCase{"smooth", 2.0, 3.0, 2.5, 0.5, false},
                      CutCase{"falling", 9.0, 8.0, 7.0, -1.0, false},
                      CutCase{"spike", 3.0, 10.0, 3.5, 6.5, true},
                      CutCase{"fast_but_smooth", 20.0, 24.0, 22.0, 2.0, false},
                      CutCase{"beyond_the_most", 24.0, 26.0, 25.0, 1.0, true},
                      // The first change has no change before it, the last none after.
                      CutCase{"first", -1.0, 7.0, 0.5, 6.5, true},
                      CutCase{"last", 6.0, 7.0, -1.0, 1.0, false},
                      // With neither the rise cannot be told.
                      CutCase{"alone", -1.0, 7.0, -1.0, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
