// frame_check FRAME.png...: prints, for each frame, the share of near-black pixels and
// the share of its most common colour (5 bits a channel), and ends with status 1 when
// a frame has more than a third near-black or more than half in one colour, 2 when a
// file cannot be read. Used on the frames quorvel-capture writes of the long drift.
#include "frame_statistics.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: frame_check FRAME.png...\n"
                    "Near-black: all three channels below %d. Flat colour: the most common "
                    "colour at 5 bits a channel.\nA frame fails with more than %.0f%% near-black "
                    "or more than %.0f%% in one colour.\n",
                    kNearBlack, kMostNearBlack * 100.0, kMostFlatColour * 100.0);
        return argc < 2 ? 2 : 0;
    }
    int failed = 0, unreadable = 0;
    std::printf("%-40s %10s %11s  %-13s %s\n", "frame", "near-black", "flat colour", "(its bin)",
                "verdict");
    for (int i = 1; i < argc; ++i) {
        int width = 0, height = 0, channels = 0;
        uint8_t* rgb = stbi_load(argv[i], &width, &height, &channels, 3);
        if (!rgb) {
            std::fprintf(stderr, "frame_check: %s: cannot read: %s\n", argv[i],
                         stbi_failure_reason());
            ++unreadable;
            continue;
        }
        const FrameStatistics s = measureFrame(rgb, width, height);
        stbi_image_free(rgb);
        const bool passes = framePasses(s);
        if (!passes) ++failed;
        std::printf("%-40s %9.1f%% %10.1f%%  (%3d,%3d,%3d) %s\n", argv[i], s.nearBlack * 100.0,
                    s.flatColour * 100.0, s.flatRed, s.flatGreen, s.flatBlue,
                    passes ? "ok" : "FAILS");
    }
    std::printf("%d frames, %d fail, %d unreadable\n", argc - 1 - unreadable, failed, unreadable);
    return unreadable ? 2 : failed ? 1 : 0;
}
