#pragma once

#include "mesh_builder.h"
#include "tile_atlas.h"

#include <vector>

// Building blocks of the structure: solid members shaded through the steel ramp, and
// alpha-tested panels that pick their tile of an atlas by how they face the light.
class ShapeKit {
  public:
    explicit ShapeKit(MeshBuilder& mesh) : mesh(mesh) {}

    // A straight member from a to b: a prism of the given sides, each side flat-shaded.
    void beam(const Vec3d& a, const Vec3d& b, double radius, int sides, int band);
    // A member along a polyline (cables, trunks), the rings shared between segments.
    // The radius may taper from the first to the last point.
    void tube(const std::vector<Vec3d>& path, double radiusStart, double radiusEnd, int sides,
              int band);
    // A flat panel a-b-c-d mapped onto one tile whose index comes from the shade level.
    // firstTile and levels select the run of tiles (darkest first).
    void panel(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& d,
               const TileAtlas& atlas, int firstTile, int levels, int tileStride = 1);
    // A box girder from a to b made of panels, cut into segments about segmentLength
    // long (its height when 0: near-square panels). Its floor uses the grating tiles
    // when floorGrating is set.
    void boxGirder(const Vec3d& a, const Vec3d& b, double width, double height, bool floorGrating,
                   double segmentLength = 0.0);

  private:
    MeshBuilder& mesh;
    RampAtlas steel{4};
};

// Two vectors perpendicular to the direction and to each other.
void perpendicularFrame(const Vec3d& direction, Vec3d& side, Vec3d& up);
