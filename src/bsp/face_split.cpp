#include "bsp/face_pool.h"
#include "bsp/plane_distance.h"
#include "model/face.h"
#include "model/face_group.h"

#include <cstdio>

namespace {

// The corners gathered on one side of the cut. A face that really crosses has one
// or two corners on a side and gains two cut corners, so four is the most a side
// ever holds; a face with all three corners on one side stops before any are added.
struct CornerList {
    Vec3 positions[4];
    Vec3 normals[4];
    TexCoord texCoords[4];
    float distances[4];
    int size = 0;

    void append(const Vec3& position, const Vec3& normal, const TexCoord& texCoord,
                float distance) {
        positions[size] = position;
        normals[size] = normal;
        texCoords[size] = texCoord;
        distances[size] = distance;
        ++size;
    }
};

Face* makeFace(const CornerList& list, int a, int b, int c, FacePool& pool) {
    Face* face = pool.make();
    const int corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        face->positions[k] = list.positions[corners[k]];
        face->normals[k] = list.normals[corners[k]];
        face->texCoords[k] = list.texCoords[corners[k]];
    }
    return face;
}

void emitFaces(const CornerList& list, FaceGroup& half, FacePool& pool) {
    if (list.size != 3 && list.size != 4) return;
    half.faces.push_back(makeFace(list, 0, 1, 2, pool));
    if (list.size == 4) half.faces.push_back(makeFace(list, 1, 2, 3, pool));
}

} // namespace

void Face::split(FaceGroup& front, FaceGroup& back, const Plane& plane, FacePool& pool) {
    CornerList frontList;
    CornerList backList;
    for (int k = 0; k < 3; ++k) {
        float distance = planeDistance(plane, positions[k]);
        // A corner on the plane, or at no number at all, counts as back here.
        CornerList& list = distance > 0.0f ? frontList : backList;
        list.append(positions[k], normals[k], texCoords[k], distance);
    }

    const int frontCount = frontList.size;
    const int backCount = backList.size;
    if (frontCount == 3 || backCount == 3) {
        std::printf("Error in face partitionning##################### front=%d, back=%d\n",
                    frontCount, backCount);
        for (int i = 0; i < frontCount; ++i)
            std::printf("Error in face partitionning frontVertex d=%f\n", frontList.distances[i]);
        for (int i = 0; i < backCount; ++i)
            std::printf("Error in face partitionning backVertex d=%f\n", backList.distances[i]);
        return;
    }

    for (int i = 0; i < frontCount; ++i) {
        for (int j = 0; j < backCount; ++j) {
            const Vec3& fp = frontList.positions[i];
            const Vec3 edge = backList.positions[j] - fp;
            float u = plane.normal.dot(edge);
            float t = u == 0.0f ? 0.0f : (-plane.d - plane.normal.dot(fp)) / u;
            // Written so that a t that is not a number is rejected too.
            if (!(t >= 0.0f && t <= 1.0f)) continue;
            float s = 1.0f - t;
            Vec3 position = fp + edge * t;
            Vec3 normal = frontList.normals[i] * s + backList.normals[j] * t;
            const TexCoord& ft = frontList.texCoords[i];
            const TexCoord& bt = backList.texCoords[j];
            TexCoord texCoord{s * ft.u + t * bt.u, s * ft.v + t * bt.v};
            frontList.append(position, normal, texCoord, 0.0f);
            backList.append(position, normal, texCoord, 0.0f);
        }
    }

    emitFaces(frontList, front, pool);
    emitFaces(backList, back, pool);
}
