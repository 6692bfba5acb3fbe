#pragma once

#include <string>
#include <vector>

// An image held inside a model file (a GLB's, an FBX's), kept as the image file's bytes
// until there is a GL context to decode it into.
struct EmbeddedImage {
    std::vector<unsigned char> bytes;
    // The image format as the model file gives it ("png", "jpg"), for the decoder; empty
    // when it gives none and the bytes' signature must tell.
    std::string typeHint;
};
