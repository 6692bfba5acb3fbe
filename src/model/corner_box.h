#pragma once

#include "camera/vec3.h"
#include "model/face.h"
#include "model/face_group.h"
#include "model/model.h"

#include <algorithm>

// Calls `visit` with every corner of the model's faces that is finite, group by group
// and face by face in their order.
template <typename Visit> void forEachFiniteCorner(const Model& model, Visit&& visit) {
    for (const FaceGroup* group : model.groups)
        for (const Face* face : group->faces)
            for (const Vec3& corner : face->positions)
                if (isFinite(corner)) visit(corner);
}

// The box of the finite corners of a model's faces.
struct CornerBox {
    // False when no face has a finite corner; the box is then all zero.
    bool any = false;
    Vec3 minimum;
    Vec3 maximum;

    Vec3 centre() const { return (minimum + maximum) * 0.5f; }
    // Takes in the finite corner `p`: the first of equal values stays (a zero's sign).
    void add(const Vec3& p) {
        if (!any) minimum = maximum = p;
        any = true;
        minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z)};
        maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z)};
    }
};
CornerBox cornerBoxOf(const Model& model);
