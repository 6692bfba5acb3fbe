#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

Colour mix(const Colour& a, const Colour& b, double t);
Colour scaled(const Colour& c, double s);

// An 8-bit image with 3 (RGB) or 4 (RGBA) channels, row 0 at the top as the PNG stores it.
class Image {
  public:
    Image(int width, int height, int channels);

    int width() const { return w; }
    int height() const { return h; }
    int channels() const { return n; }
    const std::vector<uint8_t>& pixels() const { return data; }

    // Components are clamped to [0, 1]; alpha is dropped for RGB images.
    void set(int x, int y, const Colour& c);

    bool writePng(const std::string& path) const;

  private:
    int w, h, n;
    std::vector<uint8_t> data;
};
