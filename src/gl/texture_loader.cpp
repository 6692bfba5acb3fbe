#include "gl/texture_loader.h"

#include "app/resources.h"
#include "gl/gl_api.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool isPowerOfTwo(int n) {
    return (n & (n - 1)) == 0;
}

struct PixelFormat {
    GLenum format;
    GLint internalFormat;
};

PixelFormat choosePixelFormat(const SDL_PixelFormat* format) {
    bool redFirst = format->Rmask == 0xFF;
    if (format->BytesPerPixel == 4) return {GLenum(redFirst ? GL_RGBA : GL_BGRA), 4};
    if (format->BytesPerPixel == 3) return {GLenum(redFirst ? GL_RGB : GL_BGR), 3};
    return {0, format->BytesPerPixel};
}

// Palette and 16-bit images become 32-bit RGBA (red first in memory), which the GL
// takes; the returned surface replaces the given one, which is freed.
SDL_Surface* toTrueColour(SDL_Surface* surface) {
    SDL_PixelFormat rgba;
    std::memset(&rgba, 0, sizeof rgba);
    rgba.BitsPerPixel = 32;
    rgba.BytesPerPixel = 4;
    rgba.Rmask = 0x000000FF;
    rgba.Gmask = 0x0000FF00;
    rgba.Bmask = 0x00FF0000;
    rgba.Amask = 0xFF000000;
    rgba.Rshift = 0;
    rgba.Gshift = 8;
    rgba.Bshift = 16;
    rgba.Ashift = 24;
    rgba.alpha = SDL_ALPHA_OPAQUE;
    SDL_Surface* converted = SDL_ConvertSurface(surface, &rgba, SDL_SWSURFACE);
    SDL_FreeSurface(surface);
    return converted;
}

} // namespace

int32_t loadTexture(const char* path) {
    SDL_Surface* surface = IMG_Load(nativePath(path).c_str());
    if (!surface) {
        std::printf("SDL could not load image.bmp: %s\n", SDL_GetError());
        return 0;
    }
    if (!isPowerOfTwo(surface->w)) std::printf("warning: %s's width is not a power of 2\n", path);
    if (!isPowerOfTwo(surface->h)) std::printf("warning: image.bmp's height is not a power of 2\n");

    PixelFormat pixels = choosePixelFormat(surface->format);
    if (pixels.format == 0) {
        std::printf("warning: the image is not truecolor..  this will probably break\n");
        SDL_Surface* converted = toTrueColour(surface);
        if (!converted) {
            std::printf("SDL could not load image.bmp: %s\n", SDL_GetError());
            return 0;
        }
        surface = converted;
        pixels = choosePixelFormat(surface->format);
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The GL reads rows padded to 4 bytes; SDL surfaces are padded that way, but a
    // surface with any other pitch is packed to match rather than read askew.
    int bytes = surface->format->BytesPerPixel;
    int rowBytes = surface->w * bytes;
    int alignedRow = (rowBytes + 3) & ~3;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const void* data = surface->pixels;
    std::vector<unsigned char> packed;
    if (surface->h > 1 && surface->pitch != alignedRow) {
        packed.resize(size_t(alignedRow) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(&packed[size_t(y) * alignedRow],
                        static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch,
                        rowBytes);
        data = packed.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, pixels.internalFormat, surface->w, surface->h, 0, pixels.format,
                 GL_UNSIGNED_BYTE, data);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return int32_t(texture);
}
