#include "gl/texture_loader.h"

#include "app/resources.h"
#include "gl/gl_api.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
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

// The failure line, which names no file, then the line that does.
int32_t reportFailure(const char* path) {
    std::printf("SDL could not load image.bmp: %s\n", SDL_GetError());
    std::printf("%s: the image is not loaded; its material is drawn untextured\n", path);
    return 0;
}

// The image in the file, or null with SDL's error set. The file is opened and read here
// rather than by SDL_image, so that only a regular file is read (a FIFO would block the
// start-up, a directory read as an empty file) and a read error is not taken for its end.
using SurfaceHandle = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfaceHandle loadImage(const char* path) {
    SurfaceHandle none(nullptr, SDL_FreeSurface);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openResource(path), std::fclose);
    if (!file) {
        SDL_SetError("%s", openFailureReason(errno));
        return none;
    }
    std::vector<unsigned char> bytes;
    size_t got = 0;
    do {
        bytes.resize(got + (size_t(64) << 10));
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, file.get());
    } while (got == bytes.size());
    if (std::ferror(file.get())) {
        SDL_SetError("read error (%s)", std::strerror(errno ? errno : EIO));
        return none;
    }
    if (got > size_t(INT_MAX)) {
        SDL_SetError("the file is too large");
        return none;
    }
    // Typed by the file name's extension, as IMG_Load does.
    std::string native = nativePath(path);
    size_t dot = native.rfind('.');
    return SurfaceHandle(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), int(got)), 1,
                                          dot == std::string::npos ? nullptr : &native[dot + 1]),
                         SDL_FreeSurface);
}

int32_t loadImageTexture(const char* path) {
    SurfaceHandle surface = loadImage(path);
    if (!surface) return reportFailure(path);
    if (!isPowerOfTwo(surface->w)) std::printf("warning: %s's width is not a power of 2\n", path);
    if (!isPowerOfTwo(surface->h)) std::printf("warning: image.bmp's height is not a power of 2\n");

    PixelFormat pixels = choosePixelFormat(surface->format);
    if (pixels.format == 0) {
        std::printf("warning: the image is not truecolor..  this will probably break\n");
        surface.reset(toTrueColour(surface.release()));
        if (!surface) return reportFailure(path);
        pixels = choosePixelFormat(surface->format);
    }

    // The GL reads rows padded to 4 bytes; SDL surfaces are padded that way, but a
    // surface with any other pitch is packed to match rather than read askew.
    int bytes = surface->format->BytesPerPixel;
    int rowBytes = surface->w * bytes;
    int alignedRow = (rowBytes + 3) & ~3;
    std::vector<unsigned char> packed;
    if (surface->h > 1 && surface->pitch != alignedRow)
        packed.resize(size_t(alignedRow) * surface->h);
    if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
    const void* data = surface->pixels;
    if (!packed.empty()) {
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(&packed[size_t(y) * alignedRow],
                        static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch,
                        rowBytes);
        data = packed.data();
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, pixels.internalFormat, surface->w, surface->h, 0, pixels.format,
                 GL_UNSIGNED_BYTE, data);
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    return int32_t(texture);
}

} // namespace

int32_t loadTexture(const char* path) {
    // Called while a model loads, which nothing thrown may leave; what can run out of
    // memory here does so before any texture is made.
    try {
        return loadImageTexture(path);
    } catch (const std::bad_alloc&) {
        SDL_SetError("Out of memory");
        return reportFailure(path);
    }
}
