#include "tile_atlas.h"

#include <algorithm>
#include <cmath>

TileAtlas::TileAtlas(int columns_, int rows_, int texturePixels)
    : columns(columns_), rows(rows_), pixels(texturePixels) {}

int TileAtlas::tileLeft(int tile) const {
    return (tile % columns) * tilePixels();
}
int TileAtlas::tileTop(int tile) const {
    return (tile / columns) * tilePixels();
}

TexPoint TileAtlas::at(int tile, double s, double t) const {
    double size = 1.0 / columns;
    double margin = 1.5 / pixels;
    double left = (tile % columns) * size + margin;
    double top = 1.0 - (tile / columns) * (1.0 / rows) - margin;
    double span = size - 2.0 * margin;
    // v = 1 is the top row of the image.
    return {left + std::clamp(s, 0.0, 1.0) * span, top - (1.0 - std::clamp(t, 0.0, 1.0)) * span};
}

TexPoint RampAtlas::at(int band, double shade) const {
    double height = 1.0 / bands;
    double v = 1.0 - (band + 0.5) * height;
    // 64 steps of brightness are more than the eye tells apart on a flat face, and they
    // let faces share their texture coordinates in the file.
    double step = std::round(std::clamp(shade, 0.0, 1.0) * 64.0) / 64.0;
    return {0.02 + 0.96 * step, v};
}
