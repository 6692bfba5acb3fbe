#include "gl/texture_loader.h"

#include "app/resources.h"
#include "gl/gl_api.h"
#include "gl/image_header.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

#ifndef __EMSCRIPTEN__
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
#endif

// How a line about the image starts: with the library line that names it, when known.
std::string imageLead(const char* path, const char* namedAt) {
    if (namedAt && *namedAt) return std::string(namedAt) + ": the image '" + path + "'";
    return std::string(path) + ": the image";
}

LoadedTexture reportFailure(const char* path, const char* namedAt) {
    return reportImageFailure(path, namedAt, SDL_GetError());
}

// The file's bytes, or false with SDL's error set. The file is opened and read here
// rather than by SDL_image, so that only a regular file is read (a FIFO would block the
// start-up, a directory read as an empty file) and a read error is not taken for its end.
bool readImageFile(const char* path, std::vector<unsigned char>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openResource(path), std::fclose);
    if (!file) {
        const int error = errno;
        SDL_SetError("%s", openFailureReason(nativePath(path), error).c_str());
        return false;
    }
    size_t got = 0;
    do {
        bytes.resize(got + (size_t(64) << 10));
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, file.get());
    } while (got == bytes.size());
    bytes.resize(got);
    if (std::ferror(file.get())) {
        SDL_SetError("read error (%s)", std::strerror(errno ? errno : EIO));
        return false;
    }
    if (got > size_t(INT_MAX)) {
        SDL_SetError("the file is too large");
        return false;
    }
    return true;
}

// The extension of the path's file name, without the dot; empty when it has none.
std::string extensionOf(const char* path) {
    std::string native = nativePath(path);
    size_t dot = native.rfind('.');
    size_t slash = native.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return native.substr(dot + 1);
}

#ifndef __EMSCRIPTEN__
using SurfaceHandle = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// CMYK as a JPEG holds it, four bytes a pixel, into red, green, blue and an opaque alpha
// in the same bytes. Adobe's files store the inks inverted (255 is no ink).
void cmykToRgba(SDL_Surface* surface, bool inverted) {
    for (int y = 0; y < surface->h; ++y) {
        unsigned char* pixel = static_cast<unsigned char*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x, pixel += 4) {
            unsigned k = inverted ? pixel[3] : 255 - pixel[3];
            for (int c = 0; c < 3; ++c) {
                unsigned ink = inverted ? pixel[c] : 255 - pixel[c];
                pixel[c] = static_cast<unsigned char>((ink * k + 127) / 255);
            }
            pixel[3] = 255;
        }
    }
}
#endif

// False, after saying why, when the header says the image cannot be uploaded whole: it is
// cut short, or larger than SDL decodes or the GL takes. Before anything is decoded, so
// that a large image costs no memory.
bool uploadable(const ImageHeader& header, const char* path, const char* namedAt) {
    const std::string lead = imageLead(path, namedAt);
    if (header.truncated) {
        std::printf("%s is cut short: the file ends before its %.*s data does; its material is "
                    "drawn untextured\n",
                    lead.c_str(), int(header.format.size()), header.format.data());
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (header.format.empty() || largest <= 0) return true;
    const int64_t widest = std::min<int64_t>(largest, kWidestSdlImage);
    if (header.width <= widest && header.height <= largest) return true;
    const bool sdlBinds = header.width > kWidestSdlImage;
    std::printf("%s is %lld x %lld, more than the %lld x %d the program takes (%s); its "
                "material is drawn untextured\n",
                lead.c_str(), static_cast<long long>(header.width),
                static_cast<long long>(header.height), static_cast<long long>(widest), int(largest),
                sdlBinds ? "SDL 1.2 decodes images up to 16383 pixels wide"
                         : "the largest texture the GL takes");
    return false;
}

// The image file's bytes `file` into a texture; `extension` (may be empty) types the
// decoding, `path` and `namedAt` name the image in messages. Frees `file` once decoded.
LoadedTexture imageTexture(std::vector<unsigned char>& file, std::string extension,
                           const char* path, const char* namedAt) {
    ImageHeader header = readImageHeader(file.data(), file.size(), extension);
    if (!uploadable(header, path, namedAt)) return {};
    return decodeImageTexture(path, namedAt, file, extension, header);
}

LoadedTexture loadImageTexture(const char* path, const char* namedAt) {
    std::vector<unsigned char> file;
    if (!readImageFile(path, file)) return reportFailure(path, namedAt);
    return imageTexture(file, extensionOf(path), path, namedAt);
}

} // namespace

#ifndef __EMSCRIPTEN__
LoadedTexture decodeImageTexture(const char* path, const char* namedAt,
                                 std::vector<unsigned char>& file, const std::string& extension,
                                 const ImageHeader& header) {
    // Typed by the file name's extension, as IMG_Load does.
    std::string type = extension;
    SurfaceHandle surface(IMG_LoadTyped_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1,
                                           type.empty() ? nullptr : type.data()),
                          SDL_FreeSurface);
    if (!surface) return reportFailure(path, namedAt);
    file = std::vector<unsigned char>();
    warnUnlessPowerOfTwo(path, surface->w, surface->h);

    PixelFormat pixels = choosePixelFormat(surface->format);
    // SDL_image hands a CMYK or YCCK JPEG over as its four inks, which read as RGBA would
    // draw in wrong colours.
    if (header.format == "JPEG" && header.components == 4) {
        if (surface->format->BytesPerPixel == 4) {
            if (SDL_MUSTLOCK(surface.get())) SDL_LockSurface(surface.get());
            cmykToRgba(surface.get(), header.adobe);
            if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
            pixels = {GLenum(GL_RGBA), 4};
        } else {
            std::printf("%s is a CMYK JPEG that was not decoded as one; its colours may be wrong\n",
                        imageLead(path, namedAt).c_str());
        }
    }
    if (pixels.format == 0) {
        std::printf("warning: the image is not truecolor..  this will probably break\n");
        surface.reset(toTrueColour(surface.release()));
        if (!surface) return reportFailure(path, namedAt);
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

    const LoadedTexture texture =
        uploadImage(surface->w, surface->h, pixels.format, pixels.internalFormat, data);
    if (SDL_MUSTLOCK(surface.get())) SDL_UnlockSurface(surface.get());
    return texture;
}
#endif

LoadedTexture reportImageFailure(const char* path, const char* namedAt, const char* reason) {
    // The first line names no file, the second does.
    std::printf("SDL could not load image.bmp: %s\n", reason);
    std::printf("%s is not loaded; its material is drawn untextured\n",
                imageLead(path, namedAt).c_str());
    return {};
}

void warnUnlessPowerOfTwo(const char* path, int width, int height) {
    if (!isPowerOfTwo(width)) std::printf("warning: %s's width is not a power of 2\n", path);
    if (!isPowerOfTwo(height)) std::printf("warning: image.bmp's height is not a power of 2\n");
}

LoadedTexture uploadImage(int width, int height, uint32_t format, int32_t internalFormat,
                          const void* rows) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 rows);
    // Without an alpha channel the GL gives every texel an alpha of 1.
    return {int32_t(texture), internalFormat == 3 || internalFormat == GL_RGB};
}

LoadedTexture loadTexture(const char* path, const char* namedAt) {
    // Called while a model loads, which nothing thrown may leave; what can run out of
    // memory here does so before any texture is made.
    try {
        return loadImageTexture(path, namedAt);
    } catch (const std::bad_alloc&) {
        SDL_SetError("Out of memory");
        return reportFailure(path, namedAt);
    }
}

LoadedTexture loadTextureFromMemory(const unsigned char* bytes, size_t size, const char* typeHint,
                                    const char* name) {
    try {
        if (size > size_t(INT_MAX)) {
            SDL_SetError("the image is too large");
            return reportFailure(name, nullptr);
        }
        std::vector<unsigned char> image(bytes, bytes + size);
        return imageTexture(image, typeHint ? typeHint : "", name, nullptr);
    } catch (const std::bad_alloc&) {
        SDL_SetError("Out of memory");
        return reportFailure(name, nullptr);
    }
}
