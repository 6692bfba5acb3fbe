#pragma once

#include "image.h"
#include "sky_shape.h"
#include "tile_atlas.h"

// The images of the scene, painted in code. Each returns a finished image whose layout
// matches the atlas that the model builders use for it.

// Tile atlases (shade level = tile index, darkest first).
const int kTrussShades = 8;     // tiles 0-7 truss panel, 8-15 floor grating
const int kMembraneShades = 16; // perforated membrane
const int kFoliageVariants = 4; // columns: leaf kinds
const int kFoliageShades = 4;   // rows: brightness
const int kCloudShapes = 4;     // columns: cloud shapes
const int kCloudShades = 4;     // rows: brightness
TileAtlas trussAtlas();
TileAtlas membraneAtlas();
TileAtlas foliageAtlas();
TileAtlas cloudAtlas();

// Ramp atlases: bands of the steel ramp and of the craft's hull ramp.
enum SteelBand { SteelGrey = 0, SteelRust = 1, SteelCable = 2, SteelBark = 3, SteelBands = 4 };
enum HullBand {
    HullLight = 0,
    HullDark = 1,
    HullAccent = 2,
    HullGlass = 3,
    HullGlow = 4,
    HullMarking = 5,
    HullIntake = 6,
    HullNozzle = 7,
    HullBands = 8
};

Image paintTruss();
Image paintMembrane();
Image paintFoliage();
// Low dusk clouds, alpha-tested: their tops catch the last light, their bellies do not.
Image paintClouds();
// Still water giving back the dusk: u across the river, v along it (repeating).
Image paintWater();
Image paintSteel();
// The ground: u the brightness, v from grass (v near 1) to soil; the last rows, from
// kValleyGroundRows on (v below 1 / 32), are plain grass and heath without grain.
Image paintGround();
const int kValleyGroundRows = 248;
const double kValleyGrassV = 0.021, kValleyHeathV = 0.0059;
Image paintHull();
// The sky vault's images, laid over its two parameters as buildSky maps them: dusk
// for the sky that is drawn, night for the other one.
Image paintDuskSky(const SkyShape& shape);
Image paintNightSky(const SkyShape& shape);

// The sky's brightest direction (the glow around where the light sphere is seen).
Vec3d duskGlowDirection();
