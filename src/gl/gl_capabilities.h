#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the current GL context offers: its strings, its extension names (sorted
// byte-wise) and a few limits. A plain value; nothing reads it after start-up but
// the extension detection.
class GlCapabilities {
  public:
    std::string vendor;
    std::string renderer;
    std::string version;
    std::vector<std::string> extensions;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t maxTextureSize = 0;
    int32_t maxLights = 0;
    int32_t maxAttribStackDepth = 0;
    int32_t maxModelviewStackDepth = 0;
    int32_t maxProjectionStackDepth = 0;
    int32_t maxClipPlanes = 0;
    int32_t maxTextureStackDepth = 0;

    // Fills the record from the current context; false when the GL hands back a null
    // string, in which case the fields after it keep their values.
    bool query();
    bool hasVertexBufferObject() const;

    // Appends the space-separated names of `text` to `extensions` and sorts them.
    void addExtensions(const char* text);
};
