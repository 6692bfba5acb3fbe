#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Red, green, blue, alpha; alpha is always 1 for colours read from a library.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// What loading an image gave: the texture's GL name, 0 for none (drawn untextured), and
// whether it has no alpha channel, so that every texel's alpha is 1.
struct LoadedTexture {
    int32_t id = 0;
    bool opaque = false;
};

// One material of an MTL library. Drawing uses only its texture.
class Material {
  public:
    // GL texture name of the "map_Kd" image; 0 (untextured) until one is loaded.
    int32_t textureId = 0;
    // The texture has no alpha channel: the drawing then leaves the alpha test and
    // blending off for it, which pass its texels anyway. False for a texture that was
    // not loaded with useTexture, which keeps them on.
    bool textureOpaque = false;
    // The image file name as written on the "map_Kd" line.
    std::string textureFile;
    // Where that line is, "<library path>:<line>", for the messages of loading the image.
    std::string textureNamedAt;
    std::optional<Colour> diffuse;
    std::optional<Colour> ambient;
    std::optional<Colour> specular;
    std::string name;

    void useTexture(const LoadedTexture& texture) {
        textureId = texture.id;
        textureOpaque = texture.opaque;
    }
};
