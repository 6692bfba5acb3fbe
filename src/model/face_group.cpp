/*
 * Strict comparison by texture id, usable for sorting; groups with equal ids are equivalent.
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
