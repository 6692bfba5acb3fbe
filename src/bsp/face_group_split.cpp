#include "bsp/classify_face.h"
#include "model/face.h"
#include "model/face_group.h"

void FaceGroup::split(const Plane& plane, std::vector<FaceGroup*>& front,
                      std::vector<FaceGroup*>& back, FacePool& pool) {
    FaceGroup* frontHalf = new FaceGroup;
    FaceGroup* backHalf = new FaceGroup;
    frontHalf->material = material;
    backHalf->material = material;
    // A cut usually halves a group, so each half starts a little above half the
    // faces: most halves never grow, and guessing is cheaper than a counting pass
    // over the faces.
    const size_t expected = faces.size() / 2 + faces.size() / 16 + 4;
    frontHalf->faces.reserve(expected);
    backHalf->faces.reserve(expected);

    for (Face* face : faces)
        classifyFace(*face, *frontHalf, *backHalf, plane, pool);

    if (frontHalf->faces.empty())
        delete frontHalf;
    else
        front.push_back(frontHalf);
    if (backHalf->faces.empty())
        delete backHalf;
    else
        back.push_back(backHalf);
}
