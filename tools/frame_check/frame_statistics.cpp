#include "frame_statistics.h"

#include <cstddef>
#include <vector>

FrameStatistics measureFrame(const uint8_t* rgb, int width, int height) {
    FrameStatistics result;
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels == 0) return result;
    std::vector<uint32_t> bins(1u << 15, 0);
    size_t black = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        if (r < kNearBlack && g < kNearBlack && b < kNearBlack) ++black;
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
    result.flatRed = uint8_t((largestBin >> 10) << 3);
    result.flatGreen = uint8_t(((largestBin >> 5) & 31) << 3);
    result.flatBlue = uint8_t((largestBin & 31) << 3);
    return result;
}

bool framePasses(const FrameStatistics& statistics) {
    return statistics.nearBlack <= kMostNearBlack && statistics.flatColour <= kMostFlatColour;
}
