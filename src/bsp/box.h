#pragma once

#include "camera/vec3.h"

// An axis-aligned box held as its eight corners, in the order the frustum test and
// the partition expect: the four corners at the maximum z first (index 0..3), then
// the four at the minimum z (4..7); within each four, (min x, max y), (max x, max y),
// (min x, min y), (max x, min y).
class Box {
  public:
    Vec3 corners[8];

    Box() = default;
    Box(const Vec3& m, const Vec3& M)
        : corners{{m.x, M.y, M.z}, {M.x, M.y, M.z}, {m.x, m.y, M.z}, {M.x, m.y, M.z},
                  {m.x, M.y, m.z}, {M.x, M.y, m.z}, {m.x, m.y, m.z}, {M.x, m.y, m.z}} {}

    const Vec3& minimum() const { return corners[6]; }
    const Vec3& maximum() const { return corners[1]; }
};
