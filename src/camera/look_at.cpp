/*
 * Derives side and true up from the view direction by cross products and writes the three out as a
 * rotation matrix.
 */
#include "camera/look_at.h"

namespace {

// A vector of zero length is left as it is.
Vec3 normalisedOrZero(const Vec3& v) {
    const float length = v.length();
    return length == 0.0f ? v : Vec3(v.x / length, v.y / length, v.z / length);
}

} // namespace

void lookAtRotation(const Vec3& eye, const Vec3& center, const Vec3& up, float matrix[16]) {
    const Vec3 forward = normalisedOrZero(center - eye);
    const Vec3 side = normalisedOrZero(forward.cross(up));
    const Vec3 trueUp = side.cross(forward);
    // Each four values are one column. Looking along -z with +y up gives the identity: side +x,
    // true up +y, -forward +z.
    const float m[16] = {side.x, trueUp.x, -forward.x, 0.0f, side.y, trueUp.y, -forward.y, 0.0f,
                         side.z, trueUp.z, -forward.z, 0.0f, 0.0f,   0.0f,     0.0f,       1.0f};
    for (int i = 0; i < 16; ++i)
        matrix[i] = m[i];
}
