/*
 * Blends and scales colours, and holds an 8-bit image in memory, rows packed without padding,
 * until it is written as a PNG.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

Colour mix(const Colour& a, const Colour& b, double t) {
    // t is not clamped, so values outside 0 to 1 extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Colour scaled(const Colour& c, double s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

Image::Image(int width, int height, int channels)
    : w(width), h(height), n(channels), data(static_cast<size_t>(width * height * channels), 0) {}

static uint8_t toByte(double v) {
    // Rounds to nearest: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

void Image::set(int x, int y, const Colour& c) {
    // x and y must lie inside the image; nothing checks them.
    uint8_t* p = &data[static_cast<size_t>((y * w + x) * n)];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    if (n == 4) p[3] = toByte(c.a);
}

bool Image::writePng(const std::string& path) const {
    // The library's own deflate, at its strongest setting: smaller files, and the bytes
    // do not depend on the zlib version installed.
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), w, h, n, data.data(), w * n) != 0;
}
