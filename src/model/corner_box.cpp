#include "model/corner_box.h"

#include <algorithm>

CornerBox cornerBoxOf(const Model& model) {
    CornerBox box;
    forEachFiniteCorner(model, [&](const Vec3& p) {
        if (!box.any) {
            box.minimum = box.maximum = p;
            box.any = true;
        }
        box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y),
                       std::min(box.minimum.z, p.z)};
        box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y),
                       std::max(box.maximum.z, p.z)};
    });
    return box;
}
