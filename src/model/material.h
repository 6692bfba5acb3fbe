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

// One material of an MTL library. Drawing uses only its texture.
class Material {
  public:
    // GL texture name of the "map_Kd" image; 0 (untextured) until one is loaded.
    int32_t textureId = 0;
    // The image file name as written on the "map_Kd" line.
    std::string textureFile;
    // Where that line is, "<library path>:<line>", for the messages of loading the image.
    std::string textureNamedAt;
    std::optional<Colour> diffuse;
    std::optional<Colour> ambient;
    std::optional<Colour> specular;
    std::string name;
};
