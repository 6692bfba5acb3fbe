#pragma once

class Face;
class FaceGroup;
class FacePool;
class Plane;

enum class FaceSide { Front, Back, Cut };

// Front when no corner is below the plane (a face in the plane is front), Back when
// none is above, Cut otherwise, a corner at a distance that is not a number included.
FaceSide faceSide(const Face& face, const Plane& plane);

// Appends the face to the half it lies in, or cuts it into both.
void classifyFace(Face& face, FaceGroup& front, FaceGroup& back, const Plane& plane,
                  FacePool& pool);
