/*
 * Measures packed 8-bit RGB frames and holds the results against fixed limits. One frame gives its
 * near-black share and its commonest colour; two give an average change over blocks. The changes
 * of successive frames then go to cutBetween, which looks for one that is large in itself or
 * stands out from its neighbours.
 */
#include "frame_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

FrameStatistics measureFrame(const uint8_t* rgb, int width, int height) {
    FrameStatistics result;
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels == 0) return result;
    // Five bits a channel make 32768 bins, so nearly equal shades count as one colour.
    std::vector<uint32_t> bins(1u << 15, 0);
    size_t black = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        if (r < kNearBlack && g < kNearBlack && b < kNearBlack) ++black;
        // (200,100,50) becomes 25, 12, 6 and lands in bin 25990.
        ++bins[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
    }
    uint32_t largest = 0;
    size_t largestBin = 0;
    for (size_t bin = 0; bin < bins.size(); ++bin)
        if (bins[bin] > largest) {
            largest = bins[bin];
            largestBin = bin;
        }
    result.nearBlack = double(black) / double(pixels);
    result.flatColour = double(largest) / double(pixels);
    // Unpacks the bin to its lowest shade: bin 25990 gives (200,96,48).
    result.flatRed = uint8_t((largestBin >> 10) << 3);
    result.flatGreen = uint8_t(((largestBin >> 5) & 31) << 3);
    result.flatBlue = uint8_t((largestBin & 31) << 3);
    return result;
}

bool framePasses(const FrameStatistics& statistics) {
    return statistics.nearBlack <= kMostNearBlack && statistics.flatColour <= kMostFlatColour;
}

double frameChange(const uint8_t* before, const uint8_t* after, int width, int height) {
    // Rounds up, so a partial block at the edge gets its own sum.
    const int columns = (width + kChangeBlock - 1) / kChangeBlock;
    const int rows = (height + kChangeBlock - 1) / kChangeBlock;
    if (columns == 0 || rows == 0) return 0.0;
    // Per block and channel: the sum of after - before over its pixels.
    std::vector<int64_t> sums(size_t(columns) * size_t(rows) * 3, 0);
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(y / kChangeBlock) * size_t(columns);
        for (int x = 0; x < width; ++x) {
            const size_t p = (size_t(y) * size_t(width) + size_t(x)) * 3;
            int64_t* sum = &sums[(row + size_t(x / kChangeBlock)) * 3];
            // Differences keep their sign, so opposite changes within a block cancel and fine
            // noise counts for little.
            for (int c = 0; c < 3; ++c)
                sum[c] += int(after[p + c]) - int(before[p + c]);
        }
    }
    double total = 0.0;
    for (int by = 0; by < rows; ++by) {
        const int blockHeight = std::min(kChangeBlock, height - by * kChangeBlock);
        for (int bx = 0; bx < columns; ++bx) {
            // Edge blocks may be smaller; dividing by their real size keeps their averages
            // comparable.
            const int blockWidth = std::min(kChangeBlock, width - bx * kChangeBlock);
            const int64_t* sum = &sums[(size_t(by) * size_t(columns) + size_t(bx)) * 3];
            const int64_t most = std::max({std::abs(sum[0]), std::abs(sum[1]), std::abs(sum[2])});
            total += double(most) / double(blockWidth * blockHeight);
        }
    }
    return total / double(columns * rows);
}

// Changes of 2, 9 and 3 give a rise of 6. A missing neighbour, passed as -1, loses to the other in
// max; with both missing the rise is 0, leaving cutBetween only the limit on the change itself.
double changeRise(double before, double change, double after) {
    if (before < 0.0 && after < 0.0) return 0.0;
    return change - std::max(before, after);
}

bool cutBetween(double before, double change, double after) {
    return change > kMostChange || changeRise(before, change, after) > kMostRise;
}
