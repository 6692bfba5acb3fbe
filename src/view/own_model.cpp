#include "view/own_model.h"

#include "import/model_file.h"
#include "import/model_format.h"
#include "model/model.h"

#include <algorithm>
#include <cmath>

Model* readOwnModel(const std::string& path, std::string& reason, UpAxis up) {
    const ModelFormat* format = nullptr;
    Model* model = readModelFile(path, format, reason);
    if (!model) return nullptr;

    size_t faces = 0;
    bool anyArea = false;
    for (const FaceGroup* group : model->groups) {
        faces += group->faces.size();
        for (const Face* face : group->faces) {
            const Vec3* p = face->positions;
            const float area = (p[1] - p[0]).cross(p[2] - p[0]).length();
            anyArea = anyArea || (std::isfinite(area) && area > 0.0f);
        }
    }
    if (faces == 0)
        reason = format == &objFormat()
                     ? "no faces to draw (an OBJ file of points or lines only)"
                     : "no faces to draw (the file holds points or lines only, or nothing)";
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
