#include "view/own_model.h"

#include "app/resources.h"
#include "model/model.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

Model* readOwnModel(const std::string& path, std::string& reason) {
    // Opened first as the reader opens it, since the reader says only that it could not.
    std::FILE* file = openResource(path);
    if (!file) {
        reason = openFailureReason(errno);
        return nullptr;
    }
    std::fclose(file);

    // The reader puts the folder, with its separator, before the file name.
    const std::filesystem::path written(path);
    std::string folder = written.has_parent_path() ? written.parent_path().string() : ".";
    if (folder.back() != '/') folder += '/';
    Model* model = new Model(1.0f, Vec3());
    model->directory = folder;
    model->loadObj(written.filename().string());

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
    if (model->fileName.empty())
        reason = "the reader could not open it";
    else if (faces == 0)
        reason = "no faces to draw (an OBJ file of points or lines only, or not an OBJ file)";
    else if (!anyArea)
        reason = "none of its faces has an area (each is a point or a line)";
    if (reason.empty()) return model;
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
