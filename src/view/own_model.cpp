#include "view/own_model.h"

#include "import/model_file.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>

namespace {

// True when the triangle is more than a point or a line: in double, so that a model of
// any size a float holds counts (the float products overflow past about 4e9 units and
// underflow below about 1e-11).
bool hasArea(const Face& face) {
    const Vec3* p = face.positions;
    const double ax = double(p[1].x) - p[0].x, ay = double(p[1].y) - p[0].y,
                 az = double(p[1].z) - p[0].z;
    const double bx = double(p[2].x) - p[0].x, by = double(p[2].y) - p[0].y,
                 bz = double(p[2].z) - p[0].z;
    const double x = ay * bz - az * by, y = az * bx - ax * bz, z = ax * by - ay * bx;
    const double area = x * x + y * y + z * z;
    return std::isfinite(area) && area > 0.0;
}

} // namespace

Model* readOwnModel(const std::string& path, std::string& reason, UpAxis up) {
    const ModelFormat* format = nullptr;
    Model* model = readModelFile(path, format, reason);
    if (!model) return nullptr;
    // A group per mesh, as other formats have them, costs as much as one per material.
    model->mergeGroupsThatDrawAlike();

    size_t faces = 0;
    bool anyArea = false;
    for (const FaceGroup* group : model->groups) {
        faces += group->faces.size();
        for (const Face* face : group->faces)
            anyArea = anyArea || hasArea(*face);
    }
    if (faces == 0)
        reason = "no faces to draw (the file holds points or lines only, or nothing)";
    else if (!anyArea)
        reason = "none of its faces has an area (each is a point or a line)";
    if (reason.empty()) {
        standUp(*model, up);
        return model;
    }
    delete model;
    return nullptr;
}

void keepGroundOnly(Model& structure) {
    auto isLand = [](const FaceGroup* group) {
        return group->name.rfind("ground_", 0) == 0 || group->name.rfind("river_", 0) == 0;
    };
    structure.groups.erase(std::remove_if(structure.groups.begin(), structure.groups.end(),
                                          [&](const FaceGroup* group) { return !isLand(group); }),
                           structure.groups.end());
}
