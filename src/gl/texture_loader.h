#pragma once

#include "model/material.h"

#include <cstddef>
#include <cstdint>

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
