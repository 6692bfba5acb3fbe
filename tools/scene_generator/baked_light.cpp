#include "baked_light.h"

#include <algorithm>

const Vec3d kLightPosition(-500.0, 500.0, 0.0);

namespace {

// What is left of the dusk far along the valley: a low warm light from beyond the
// left ridge, down the valley, and the overcast above.
const Vec3d kDuskLight = Vec3d(-0.7, 0.5, -0.5).normalized();

double smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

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
    // Beyond the structure round the sphere, the dusk takes over.
    double far = smoothstep(5600.0, 9000.0, distance);
    if (far > 0.0) {
        double low = n.dot(kDuskLight);
        if (twoSided) low = std::abs(low) * 0.8;
        double dusk = 0.22 + 0.2 * sky + 0.36 * std::max(0.0, low);
        shade += (dusk - shade) * far;
    }
    return std::clamp(shade, 0.0, 1.0);
}
