#pragma once

#include "vec3d.h"

// The sky as the program shows it (after its turn about x): a vault round the whole
// drift of the eye. Towards -z it ends in a round cap, kSkyRadius wide and kSkyCapDepth
// deep, that the start view looks into; towards +z it becomes a long vault along the
// eye's path, lower and wider, so that its crown stays within the fog's reach of the
// eye; beyond the end of the drift a smaller cap closes it.
//
// Points are given by a meridian parameter s, from 0 at the -z pole to length() at the
// +z pole, and an angle phi round the z axis: 0 straight down, pi/2 towards +x, pi at
// the crown, 3 pi/2 towards -x. The texture is laid over the same two parameters.
class SkyShape {
  public:
    // Cross-section of the vault at z: half its width, and the height of its crown
    // above and of its floor below y = 0.
    struct Section {
        double halfWidth, crown, floor;
    };

    double length() const;
    double zAt(double s) const;
    Section sectionAt(double s) const;
    Vec3d point(double s, double phi) const;
    // Where the round cap ends and the vault begins (z = 0), and where the vault ends.
    double capEnd() const;
    double vaultEnd() const;
    // Height of the vault's crown (or depth of its floor, for y < 0) at s, taken as the
    // cap's radius over the cap: the sky is painted by elevation against it.
    double reach(double s, bool above) const;
    // The meridian parameter at z, for z within the sky.
    double parameterAt(double z) const;
    // How far from x = 0 the sky's wall stands at height y and depth z; 0 where the
    // height lies above the crown or below the floor.
    double halfWidthAt(double z, double y) const;
};

// The cap round the origin: inside the fog's start, round the structure.
const double kSkyRadius = 6000.0, kSkyCapDepth = 7000.0;
// Where the long vault ends along +z: beyond the eye's 35 minutes of drift.
const double kVaultEndZ = 118000.0;
