#include "model/fast/slices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The slices follow one another from the first item to the last, each item in one of
// them, their sizes at most one apart, also with fewer items than slices.
TEST(Slices, CoverEveryItemOnceInOrder) {
    const std::pair<size_t, size_t> cases[] = {{0, 1}, {0, 4}, {3, 8}, {10, 3}, {1000003, 8}};
    for (const auto& [count, slices] : cases) {
        SCOPED_TRACE(testing::Message() << count << " items in " << slices << " slices");
        std::vector<std::pair<size_t, size_t>> ranges(slices, {SIZE_MAX, SIZE_MAX});
        std::vector<unsigned char> seen(count, 0);
        forEachSlice(count, slices, [&](size_t slice, size_t first, size_t end) {
            ranges[slice] = {first, end};
            for (size_t i = first; i < end; ++i)
                ++seen[i];
        });
        size_t next = 0, least = SIZE_MAX, most = 0;
        for (const auto& [first, end] : ranges) {
            ASSERT_EQ(first, next);
            ASSERT_LE(first, end);
            next = end;
            least = std::min(least, end - first);
            most = std::max(most, end - first);
        }
        EXPECT_EQ(next, count);
        EXPECT_LE(most - least, 1u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), std::ptrdiff_t(count));
    }
}

TEST(Slices, AreOneForASmallPassAndNoMoreThanTheProcessors) {
    EXPECT_EQ(sliceCountFor(0), 1u);
    EXPECT_EQ(sliceCountFor(65535), 1u);
    EXPECT_EQ(sliceCountFor(1000, 100),
              std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8));
    EXPECT_LE(sliceCountFor(size_t(1) << 40), 8u);
}

} // namespace
