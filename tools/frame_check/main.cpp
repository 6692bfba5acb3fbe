// frame_check FRAME.png...: prints, for each frame, the share of near-black pixels, the
// share of its most common colour (5 bits a channel) and its change from the frame
// before it in the list, and ends with status 1 when a frame has more than a third
// near-black or more than half in one colour, 2 when a file cannot be read. Used on
// the frames quorvel-capture writes of the long drift. The change is only shown: it
// tells a cut only between frames one second apart (quorvel-capture --check).
#include "cli/option_scan.h"
#include "frame_statistics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The image's pixels as RGB bytes, whatever SDL_image read it as.
bool readRgb(const char* path, std::vector<uint8_t>& rgb, int& width, int& height) {
    SDL_Surface* surface = IMG_Load(path);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    rgb.resize(size_t(width) * size_t(height) * 3);
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * bytes, size_t(bytes));
            uint8_t* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            SDL_GetRGB(pixel, surface->format, &out[0], &out[1], &out[2]);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    std::vector<const char*> frames;
    std::string error;
    bool help = false;
    if (!scanOptions(
            argc, argv, "h", options, [&](const OptionFound&) { return help = true; },
            [&](const char* frame) {
                frames.push_back(frame);
                return true;
            },
            error)) {
        std::fprintf(stderr, "frame_check: %s\nTry 'frame_check --help'.\n", error.c_str());
        return 2;
    }
    if (help || frames.empty()) {
        std::printf("Usage: frame_check FRAME.png...\n"
                    "Near-black: all three channels below %d. Flat colour: the most common "
                    "colour at 5 bits a channel.\nA frame fails with more than %.0f%% near-black "
                    "or more than %.0f%% in one colour.\nChange: from the frame before in the "
                    "list, 0 to 255 (see quorvel-capture --check); between frames one second "
                    "apart more than %.2f is a cut.\n",
                    kNearBlack, kMostNearBlack * 100.0, kMostFlatColour * 100.0, kMostChange);
        return help ? 0 : 2;
    }
    int failed = 0, unreadable = 0;
    std::printf("%-40s %10s %11s  %-13s %7s %s\n", "frame", "near-black", "flat colour",
                "(its bin)", "change", "verdict");
    std::vector<uint8_t> previous;
    int previousWidth = 0, previousHeight = 0;
    for (const char* frame : frames) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        if (!readRgb(frame, rgb, width, height)) {
            std::fprintf(stderr, "frame_check: %s: cannot read: %s\n", frame, IMG_GetError());
            ++unreadable;
            continue;
        }
        const FrameStatistics s = measureFrame(rgb.data(), width, height);
        const bool passes = framePasses(s);
        if (!passes) ++failed;
        char change[16] = "-";
        if (!previous.empty() && width == previousWidth && height == previousHeight)
            std::snprintf(change, sizeof change, "%.2f",
                          frameChange(previous.data(), rgb.data(), width, height));
        std::printf("%-40s %9.1f%% %10.1f%%  (%3d,%3d,%3d) %7s %s\n", frame, s.nearBlack * 100.0,
                    s.flatColour * 100.0, s.flatRed, s.flatGreen, s.flatBlue, change,
                    passes ? "ok" : "FAILS");
        previous = std::move(rgb);
        previousWidth = width;
        previousHeight = height;
    }
    std::printf("%d frames, %d fail, %d unreadable\n", int(frames.size()) - unreadable, failed,
                unreadable);
    return unreadable ? 2 : failed ? 1 : 0;
}
