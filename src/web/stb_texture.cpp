// The page decodes images with stb_image: emscripten's SDL_image goes through a 2D canvas,
// whose premultiplied alpha changes the colour of translucent texels, and cannot decode
// from memory by type.
#include "gl/gl_api.h"
#include "gl/image_header.h"
#include "gl/texture_loader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <memory>

int32_t decodeImageTexture(const char* path, std::vector<unsigned char>& file, const std::string&,
                           const ImageHeader&) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 0),
        stbi_image_free);
    if (!pixels) return reportImageFailure(path, stbi_failure_reason());
    file = std::vector<unsigned char>();
    warnUnlessPowerOfTwo(path, width, height);
    // Grey images as their colour; WebGL takes the sized forms of none of them.
    if (channels < 3) {
        std::unique_ptr<stbi_uc[]> expanded(new stbi_uc[size_t(width) * height * 4]);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const stbi_uc* from = pixels.get() + i * channels;
            stbi_uc* to = expanded.get() + i * 4;
            to[0] = to[1] = to[2] = from[0];
            to[3] = channels == 2 ? from[1] : 255;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return uploadImage(width, height, GL_RGBA, GL_RGBA, expanded.get());
    }
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    // stb_image's rows are packed, without the padding to four bytes the GL assumes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int32_t texture = uploadImage(width, height, format, GLint(format), pixels.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return texture;
}
