#include "bsp/classify_face.h"
#include "model/face.h"
#include "model/face_group.h"

void FaceGroup::split(const Plane& plane, std::vector<FaceGroup*>& front,
                      std::vector<FaceGroup*>& back, FacePool& pool) {
    // Counting first lets both halves be sized once; a cut face adds at most two
    // triangles to each side.
    size_t frontCount = 0;
    size_t backCount = 0;
    size_t cutCount = 0;
    for (const Face* face : faces) {
        switch (faceSide(*face, plane)) {
        case FaceSide::Front:
            ++frontCount;
            break;
        case FaceSide::Back:
            ++backCount;
            break;
        case FaceSide::Cut:
            ++cutCount;
            break;
        }
    }

    FaceGroup* frontHalf = new FaceGroup;
    FaceGroup* backHalf = new FaceGroup;
    frontHalf->material = material;
    backHalf->material = material;
    frontHalf->faces.reserve(frontCount + 2 * cutCount);
    backHalf->faces.reserve(backCount + 2 * cutCount);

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
