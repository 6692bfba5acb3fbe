#pragma once

#include "import/up_axis.h"

#include <string>
#include <vector>

// What the page's address asks for, as the capture tool's options ask it of a run.
struct PageOptions {
    // A fixed frame time in milliseconds (frame-ms=N, 1 to 60000); 0 for the real clock.
    int frameMs = 0;
    // The last frame to draw, which then stays shown (frames=N, 1 to 1000000); 0 for no end.
    int frames = 0;
    // A model of one's own, fetched from this address (model=URL), with the files it names
    // from beside it; empty for the shipped scene.
    std::string modelUrl;
    // The axis of the model's file that points up (up=+Z), as --up takes it; +Y by default.
    UpAxis up = UpAxis::PlusY;
};

// Reads the address's parameters, each "name=value" with the value decoded. A parameter
// that is unknown or whose value is out of range is left out, with a line in `errors`
// naming it; the others still count.
PageOptions parsePageOptions(const std::vector<std::string>& parameters,
                             std::vector<std::string>& errors);
