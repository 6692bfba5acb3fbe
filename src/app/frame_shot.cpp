#include "app/frame_shot.h"

#include "app/render_sizes.h"
#include "gl/gl_api.h"

#include <cstring>

std::vector<unsigned char> readFrame() {
    const int rowBytes = kWindowWidth * 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(rowBytes) * kWindowHeight);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

    // GL rows start at the bottom, image files' rows at the top.
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = kWindowHeight - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels.data() + static_cast<size_t>(top) * rowBytes;
        unsigned char* b = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return pixels;
}
