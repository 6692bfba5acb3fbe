// The page decodes images with stb_image: emscripten's SDL_image goes through a 2D canvas,
// whose premultiplied alpha changes the colour of translucent texels, and cannot decode
// from memory by type. An image whose sides are not powers of two is scaled up to the
// next ones with stb_image_resize: WebGL 1 samples such a texture as black unless it is
// clamped to its edge, where the desktop repeats it.
#include "gl/gl_api.h"
#include "gl/image_header.h"
#include "gl/texture_loader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

int nextPowerOfTwo(int n) {
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

} // namespace

LoadedTexture decodeImageTexture(const char* path, const char* namedAt,
                                 std::vector<unsigned char>& file, const std::string&,
                                 const ImageHeader&) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 0),
        stbi_image_free);
    if (!pixels) return reportImageFailure(path, namedAt, stbi_failure_reason());
    file = std::vector<unsigned char>();
    warnUnlessPowerOfTwo(path, width, height);
    // Grey images as their colour, in RGBA; WebGL takes no other forms of theirs.
    std::vector<stbi_uc> rgba;
    if (channels < 3) {
        rgba.resize(size_t(width) * height * 4);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const stbi_uc* from = pixels.get() + i * channels;
            stbi_uc* to = &rgba[i * 4];
            to[0] = to[1] = to[2] = from[0];
            to[3] = channels == 2 ? from[1] : 255;
        }
        channels = 4;
    }
    const stbi_uc* rows = rgba.empty() ? pixels.get() : rgba.data();
    // Not beyond the largest texture, itself a power of two; the loader has refused
    // images larger than that.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int texWidth = std::min(nextPowerOfTwo(width), std::max(int(largest), width));
    const int texHeight = std::min(nextPowerOfTwo(height), std::max(int(largest), height));
    std::vector<stbi_uc> scaled;
    if (texWidth != width || texHeight != height) {
        scaled.resize(size_t(texWidth) * texHeight * channels);
        stbir_resize_uint8(rows, width, height, 0, scaled.data(), texWidth, texHeight, 0, channels);
        rows = scaled.data();
    }
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    // stb's rows are packed, without the padding to four bytes the GL assumes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const LoadedTexture texture = uploadImage(texWidth, texHeight, format, GLint(format), rows);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}
