#pragma once

#include "vec3d.h"

// Where the program puts its light sphere; the textures' brightness is baked against it
// because the program draws every surface unlit.
extern const Vec3d kLightPosition;

// Brightness in [0, 1] of a surface point with the given normal. A two-sided surface (a
// card or a membrane seen from both sides) is lit on whichever side faces the light.
double bakedShade(const Vec3d& point, const Vec3d& normal, bool twoSided);
