#pragma once

#include "camera/vec3.h"

// The view from `eye` towards `center`, with `up` above it, as gluLookAt makes it: the
// rotation, column-major for glMultMatrixf, which the translation by -eye follows. Its
// single-precision steps are those of the GLU, so that the desktop's frame stays the
// same to the bit and the page, whose GLU has no working gluLookAt, sees the same view.
// A view direction of zero length, or one along `up`, gives what the GLU gives there.
void lookAtRotation(const Vec3& eye, const Vec3& center, const Vec3& up, float matrix[16]);
