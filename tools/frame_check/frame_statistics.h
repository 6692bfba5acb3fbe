#pragma once

#include <cstdint>

// Two measures of a frame that has lost its picture: much of it near-black (the eye
// inside a mesh), or much of it one flat colour (nothing but fog or one surface).
struct FrameStatistics {
    // Share of the pixels, 0 to 1, whose three channels are all below kNearBlack.
    double nearBlack = 0.0;
    // Share of the pixels in the most common colour, colours taken at 5 bits a channel.
    double flatColour = 0.0;
    // That colour: the lowest 8-bit value of its bin in each channel.
    uint8_t flatRed = 0, flatGreen = 0, flatBlue = 0;
};

// A channel value below this counts as black (under a tenth of full scale).
constexpr int kNearBlack = 24;
// A frame passes with at most this share near-black and this share in one colour.
constexpr double kMostNearBlack = 1.0 / 3.0;
constexpr double kMostFlatColour = 0.5;

// rgb: width x height pixels, three bytes each, rows in any order.
FrameStatistics measureFrame(const uint8_t* rgb, int width, int height);

bool framePasses(const FrameStatistics& statistics);
