#include "sky_builder.h"

#include "vec3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Where a sky point is shown, as stored in the file.
Vec3d stored(const Vec3d& shown) {
    return Vec3d(shown.x, -shown.y, -shown.z);
}

// The rings of the mesh, as meridian parameters: dense over the caps, where the
// surface curves, and where the vault changes its section; sparse along the rest,
// where the texture coordinates run on linearly.
std::vector<double> ringParameters(const SkyShape& shape) {
    std::vector<double> rings;
    const int capRings = 12;
    for (int i = 0; i < capRings; ++i)
        rings.push_back(shape.capEnd() * i / capRings);
    const double vaultLength = shape.vaultEnd() - shape.capEnd();
    for (double z = 0.0; z < vaultLength - 1.0; z += z < 16000.0 ? 1000.0 : 4000.0)
        rings.push_back(shape.capEnd() + z);
    const int endRings = 6;
    for (int i = 0; i <= endRings; ++i)
        rings.push_back(shape.vaultEnd() + (shape.length() - shape.vaultEnd()) * i / endRings);
    return rings;
}

} // namespace

void buildSky(MeshBuilder& mesh, const SkyShape& shape, const std::string& material) {
    const int columns = 36;
    mesh.beginGroup("sky", material);
    const std::vector<double> rings = ringParameters(shape);
    auto texAt = [&](size_t ring, int column) {
        return TexPoint{rings[ring] / shape.length(), static_cast<double>(column) / columns};
    };
    auto phiAt = [&](int column) { return column * 2.0 * kPi / columns; };
    for (size_t ring = 0; ring + 1 < rings.size(); ++ring)
        for (int column = 0; column < columns; ++column) {
            int c1 = column + 1;
            Vec3d shown[4] = {shape.point(rings[ring], phiAt(column)),
                              shape.point(rings[ring], phiAt(c1)),
                              shape.point(rings[ring + 1], phiAt(c1)),
                              shape.point(rings[ring + 1], phiAt(column))};
            TexPoint t[4] = {texAt(ring, column), texAt(ring, c1), texAt(ring + 1, c1),
                             texAt(ring + 1, column)};
            Vec3d p[4], n[4];
            for (int k = 0; k < 4; ++k) {
                p[k] = stored(shown[k]);
                // Seen from inside: towards the axis, or the middle of a cap.
                Vec3d axis(0.0, 0.0, std::clamp(shown[k].z, 0.0, kVaultEndZ));
                n[k] = stored(axis - shown[k]);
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
