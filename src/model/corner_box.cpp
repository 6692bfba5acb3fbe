/*
 * Grows one box over the model's finite corners, in one pass.
 */
#include "model/corner_box.h"

#include <algorithm>

CornerBox cornerBoxOf(const Model& model) {
    CornerBox box;
    forEachFiniteCorner(model, [&](const Vec3& p) { box.add(p); });
    return box;
}
