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

// How much the picture changed from one frame to the next, 0 to 255: the frames are
// cut into blocks of kChangeBlock pixels square (smaller ones at the edges), and this is
// the mean over the blocks of how far the block's mean colour moved, in the channel
// that moved most. A drifting view moves detail within a block or into the next, which
// shifts the block means little; a cut replaces the picture and moves them all.
// before, after: width x height pixels, three bytes each, rows in the same order.
double frameChange(const uint8_t* before, const uint8_t* after, int width, int height);
constexpr int kChangeBlock = 32;

// Between frames kCutSpacingMs apart, a cut is a change beyond kMostChange, or one that
// rises more than kMostRise above the changes of the frames before and after it: the
// drift changes the picture smoothly from one second to the next, a cut all at once.
// Both limits are the largest of the drift's first 35 minutes with some room (see
// README).
constexpr int kCutSpacingMs = 1000;
constexpr double kMostChange = 25.0;
constexpr double kMostRise = 6.0;
// How far `change` rises above the larger of its neighbours' changes, before and
// after; a neighbour of -1 (no frame there) is left out, and with neither there is no
// rise to tell (0).
double changeRise(double before, double change, double after);
bool cutBetween(double before, double change, double after);
