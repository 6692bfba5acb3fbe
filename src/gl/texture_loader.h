#pragma once

#include "model/material.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImageHeader;

// Loads an image file through SDL_image into a new GL_TEXTURE_2D with linear filtering
// and leaves it bound. `path` is a resource path as the readers form it (see
// openResource). Needs a current GL context. Returns the texture's name, and whether it
// was uploaded without an alpha channel, or a name of 0 (no texture, drawn untextured)
// when the image cannot be read: when SDL_image fails, two lines
// report it, the second naming the file; an image cut short, or one larger than can be
// uploaded, is refused before it is decoded, in one line. `namedAt` ("<file>:<line>",
// the library line that names the image, or null) starts the lines that name the file.
// Only a regular file is read. Never throws.
LoadedTexture loadTexture(const char* path, const char* namedAt = nullptr);

// The same for an image file's bytes held in memory (an image embedded in a model file):
// `typeHint` is its format as the model file gives it ("png", "jpg"; empty or null lets
// the bytes tell), `name` what the messages call it. The bytes are copied: the caller
// keeps them.
LoadedTexture loadTextureFromMemory(const unsigned char* bytes, size_t size, const char* typeHint,
                                    const char* name);

// The widest image SDL 1.2 decodes into a surface: its rows of 4 bytes a pixel are
// counted in 16 bits.
constexpr int kWidestSdlImage = 16383;

// What loadTexture does once the file is read and its header checked, apart from the
// decoder: SDL_image on the desktop, stb_image on the page (src/web/stb_texture.cpp).

// `file` (the bytes of `path`, whose extension is `extension`) decoded into a new
// texture; a name of 0 once the failure is reported. May free `file`.
LoadedTexture decodeImageTexture(const char* path, const char* namedAt,
                                 std::vector<unsigned char>& file, const std::string& extension,
                                 const ImageHeader& header);
// Prints the two lines of an image that could not be decoded, the first with `reason`;
// returns no texture.
LoadedTexture reportImageFailure(const char* path, const char* namedAt, const char* reason);
// The two warnings of an image whose sides are not powers of two, once it is decoded.
void warnUnlessPowerOfTwo(const char* path, int width, int height);
// A new GL_TEXTURE_2D of `width` x `height` pixels in `format` (GL_RGB, GL_RGBA ...),
// rows padded to four bytes, stored as `internalFormat`; linear filtering, left bound.
LoadedTexture uploadImage(int width, int height, uint32_t format, int32_t internalFormat,
                          const void* rows);
