/*
 * Sorts one face by the signs of its corner distances: a face on one side is passed on by pointer,
 * and the rest go to Face::split.
 */
#include "bsp/classify_face.h"

#include "bsp/plane_distance.h"
#include "model/face.h"
#include "model/face_group.h"

void classifyFace(Face& face, FaceGroup& front, FaceGroup& back, const Plane& plane,
                  FacePool& pool) {
    float d0 = planeDistance(plane, face.positions[0]);
    float d1 = planeDistance(plane, face.positions[1]);
    float d2 = planeDistance(plane, face.positions[2]);
    // Distances 2, 0, 1 go front; 0, 0, -2 back; 2, 0, -1 are cut.
    if (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f)
        front.faces.push_back(&face);
    else if (d0 <= 0.0f && d1 <= 0.0f && d2 <= 0.0f)
        back.faces.push_back(&face);
    else
        face.split(front, back, plane, pool);
}
