#include "baked_light.h"

#include <algorithm>

const Vec3d kLightPosition(-500.0, 500.0, 0.0);

double bakedShade(const Vec3d& point, const Vec3d& normal, bool twoSided) {
    Vec3d n = normal.normalized();
    Vec3d toLight = kLightPosition - point;
    double distance = toLight.length();
    double facing = n.dot(toLight * (1.0 / std::max(distance, 1.0)));
    if (twoSided) facing = std::abs(facing) * 0.85;
    // The sphere is a near light: surfaces close to it catch far more of it.
    double reach = 1.0 / (1.0 + (distance / 1800.0) * (distance / 1800.0));
    double sky = 0.5 + 0.5 * n.y;
    if (twoSided) sky = 0.5 + 0.3 * std::abs(n.y);
    double shade = 0.05 + 0.16 * sky + 0.95 * std::max(0.0, facing) * (0.12 + 0.88 * reach);
    return std::clamp(shade, 0.0, 1.0);
}
