#pragma once

#include "mesh_builder.h"

// A texture cut into equal square tiles, numbered row by row from the top-left. Faces
// map into one tile; coordinates keep a margin from the tile's edge so that linear
// filtering never reaches into the neighbouring tile.
class TileAtlas {
  public:
    TileAtlas(int columns, int rows, int texturePixels);

    int tileCount() const { return columns * rows; }
    // s runs left to right and t bottom to top inside the tile, both in [0, 1].
    TexPoint at(int tile, double s, double t) const;
    // The tile's pixel rectangle, for the painters.
    int tileLeft(int tile) const;
    int tileTop(int tile) const;
    int tilePixels() const { return pixels / columns; }

  private:
    int columns, rows, pixels;
};

// A texture whose width is a brightness ramp and whose height holds bands of different
// colours: a corner's u picks its brightness, so shading varies smoothly across a face.
class RampAtlas {
  public:
    explicit RampAtlas(int bands) : bands(bands) {}
    TexPoint at(int band, double shade) const;

  private:
    int bands;
};
