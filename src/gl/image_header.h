#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the first bytes of an image file say, read before the image is decoded, so that
// a file whose header promises more pixels than can be uploaded costs no memory.
struct ImageHeader {
    // The format SDL_image decodes the file as: by its signature, or "TGA" by the file
    // name's extension (TGA has no signature); empty when it is none of them.
    std::string_view format;
    // The size the header gives, in pixels; 0 x 0 when the file ends before it.
    int64_t width = 0;
    int64_t height = 0;
    // JPEG only: the colour components of the frame (4 for CMYK and YCCK), and whether an
    // Adobe marker is there, which means CMYK values stored inverted.
    int components = 0;
    bool adobe = false;
    // PNG and JPEG: the file ends before the end its format marks (the IEND chunk, the
    // end-of-image marker), as a file cut short by a failed copy does. SDL_image would
    // decode what is there of a JPEG and leave the rest grey, without a word.
    bool truncated = false;
};

// Reads the header of the image in bytes[0, size). `extension` is the file name's, without
// the dot, in any case.
ImageHeader readImageHeader(const unsigned char* bytes, size_t size, std::string_view extension);
