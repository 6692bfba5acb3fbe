#include "app/frame_shot.h"

#include "app/render_sizes.h"
#include "gl/gl_api.h"

#include <cstddef>
#include <vector>

std::vector<unsigned char> readFrame() {
    // Read as RGBA, the one form every GL (the page's WebGL too) reads in, from the
    // back buffer, which a double-buffered context reads from unless told otherwise.
    // Rows of four-byte pixels need no padding whatever the pack alignment.
    std::vector<unsigned char> rgba(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    // GL rows start at the bottom, image files' rows at the top.
    const size_t rowBytes = size_t(kWindowWidth) * 3;
    std::vector<unsigned char> pixels(rowBytes * kWindowHeight);
    for (int row = 0; row < kWindowHeight; ++row) {
        const unsigned char* from =
            rgba.data() + size_t(kWindowHeight - 1 - row) * kWindowWidth * 4;
        unsigned char* to = pixels.data() + size_t(row) * rowBytes;
        for (int x = 0; x < kWindowWidth; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return pixels;
}
