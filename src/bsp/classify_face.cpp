#include "bsp/classify_face.h"

#include "bsp/plane_distance.h"
#include "model/face.h"
#include "model/face_group.h"

FaceSide faceSide(const Face& face, const Plane& plane) {
    float d0 = planeDistance(plane, face.positions[0]);
    float d1 = planeDistance(plane, face.positions[1]);
    float d2 = planeDistance(plane, face.positions[2]);
    if (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f) return FaceSide::Front;
    if (d0 <= 0.0f && d1 <= 0.0f && d2 <= 0.0f) return FaceSide::Back;
    return FaceSide::Cut;
}

void classifyFace(Face& face, FaceGroup& front, FaceGroup& back, const Plane& plane,
                  FacePool& pool) {
    switch (faceSide(face, plane)) {
    case FaceSide::Front:
        front.faces.push_back(&face);
        break;
    case FaceSide::Back:
        back.faces.push_back(&face);
        break;
    case FaceSide::Cut:
        face.split(front, back, plane, pool);
        break;
    }
}
