#pragma once

class Face;
class FaceGroup;
class FacePool;
class Plane;

// Appends the face to the front half when no corner is below the plane (a face in
// the plane included), to the back half when none is above, and cuts it into both
// otherwise, which is also where a corner at a distance that is not a number goes.
void classifyFace(Face& face, FaceGroup& front, FaceGroup& back, const Plane& plane,
                  FacePool& pool);
