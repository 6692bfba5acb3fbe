/*
 * Orders groups by texture and tracks which material each face is of as faces are added. Runs
 * begin only when a second material follows existing faces. useMaterial reads the current face
 * count, so it has to come before the push of the faces it is for.
 */
#include "model/face_group.h"

#include "model/material.h"

namespace {
int32_t textureOf(const FaceGroup* group) {
    return group->material ? group->material->textureId : 0;
}
} // namespace

bool textureLess(const FaceGroup* a, const FaceGroup* b) {
    return textureOf(a) < textureOf(b);
}

void FaceGroup::useMaterial(Material* next) {
    if (materialRuns.empty()) {
        if (faces.empty() || material == next) {
            material = next;
            return;
        }
        // The faces so far become the run from 0.
        materialRuns.push_back({0, material});
    }
    MaterialRun& last = materialRuns.back();
    if (last.material == next) return;
    // No face has joined the last run yet, so it is renamed and no empty run remains.
    if (last.first == faces.size())
        last.material = next;
    else
        materialRuns.push_back({faces.size(), next});
}

void FaceGroup::appendFacesOf(const FaceGroup& other) {
    if (other.faces.empty()) return;
    // Done before `faces` grows, since the padding counts the old faces: two unnumbered faces give
    // six kNoCornerId entries.
    if (!cornerIds.empty() || !other.cornerIds.empty()) {
        // Corners of either group without numbers share with none.
        cornerIds.resize(3 * faces.size(), kNoCornerId);
        if (other.cornerIds.empty())
            cornerIds.resize(cornerIds.size() + 3 * other.faces.size(), kNoCornerId);
        else
            cornerIds.insert(cornerIds.end(), other.cornerIds.begin(), other.cornerIds.end());
    }
    faces.reserve(faces.size() + other.faces.size());
    other.forEachFaceMaterial([&](size_t i, Material* of) {
        useMaterial(of);
        faces.push_back(other.faces[i]);
    });
}
