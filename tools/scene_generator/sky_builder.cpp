#include "sky_builder.h"

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;

// Where a sky point is shown, as stored in the file.
Vec3d stored(const Vec3d& shown) {
    return Vec3d(shown.x, -shown.y, -shown.z);
}
} // namespace

void buildSky(MeshBuilder& mesh, double radius, const std::string& material) {
    const int columns = 48, rows = 24;
    mesh.beginGroup("sky", material);
    auto direction = [&](int column, int row) {
        double azimuth = column * 2.0 * kPi / columns;
        double elevation = -kPi / 2.0 + row * kPi / rows;
        return Vec3d(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                     std::cos(elevation) * std::cos(azimuth));
    };
    auto texAt = [&](int column, int row) {
        // At a pole every column meets; the middle of the cell keeps the seam even.
        double u = static_cast<double>(column) / columns;
        return TexPoint{u, static_cast<double>(row) / rows};
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            int c1 = column + 1;
            Vec3d d[4] = {direction(column, row), direction(c1, row), direction(c1, row + 1),
                          direction(column, row + 1)};
            TexPoint t[4] = {texAt(column, row), texAt(c1, row), texAt(c1, row + 1),
                             texAt(column, row + 1)};
            if (row == 0) t[0].u = t[1].u = (column + 0.5) / columns;
            if (row == rows - 1) t[2].u = t[3].u = (column + 0.5) / columns;
            Vec3d p[4], n[4];
            for (int k = 0; k < 4; ++k) {
                p[k] = stored(d[k] * radius);
                n[k] = stored(-d[k]); // seen from inside
            }
            int tri[2][3] = {{0, 2, 1}, {0, 3, 2}};
            for (auto& corners : tri) {
                Vec3d pp[3] = {p[corners[0]], p[corners[1]], p[corners[2]]};
                Vec3d nn[3] = {n[corners[0]], n[corners[1]], n[corners[2]]};
                TexPoint tt[3] = {t[corners[0]], t[corners[1]], t[corners[2]]};
                mesh.addSmoothTriangle(pp, nn, tt);
            }
        }
}
