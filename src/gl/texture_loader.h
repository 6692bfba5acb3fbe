#pragma once

#include <cstdint>

// Loads an image file through SDL_image into a new GL_TEXTURE_2D with linear filtering
// and leaves it bound. `path` is a resource path as the readers form it (backslashes
// allowed). Needs a current GL context. Returns the texture name, or 0 (no texture,
// drawn untextured) when the image cannot be read, which two lines report, the second
// naming the file; only a regular file is read. Never throws.
int32_t loadTexture(const char* path);
