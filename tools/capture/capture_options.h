#pragma once

#include "import/up_axis.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The command line of quorvel-capture; see kCaptureUsage.
struct CaptureOptions {
    std::string scriptPath;
    std::string outDir = ".";
    int frameMs = 33;
    int frames = 0;        // 0: no limit of its own
    int shootEvery = 0;    // 0: only the script's shots
    std::string videoPath; // empty: no video
    bool noFbo = false;
    bool realtime = false;
    double seconds = 0;       // realtime: 0 runs until the window is closed or q
    double reportSeconds = 0; // realtime: 0 prints no reports
    bool check = false;
    int64_t startMs = 0; // the scripted clock's reading before the first frame
    bool help = false;
    bool version = false;
    std::string modelPath; // empty: the shipped scene
    UpAxis up = UpAxis::PlusY;
};

// False, with `error` set, for an unknown option, a missing or bad value, or options
// that do not go together. With --help or --version the rest is not checked.
bool parseCaptureOptions(int argc, char** argv, CaptureOptions& options, std::string& error);

// The --help text.
void printCaptureHelp(std::FILE* to);

// Whether --video can write `path`: its extension, in any case, names a container of
// the list, or it has none (then MP4 is written).
bool videoContainerKnown(const std::string& path);
// The containers' extensions, for messages: ".mp4, .m4v, ... or .gif".
std::string videoContainerList();
