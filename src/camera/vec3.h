#pragma once

#include <cmath>

inline constexpr double kPi = 3.141592653589793;

// `degrees` in radians, in double.
constexpr double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Three floats; all arithmetic in single precision.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }

    float dot(const Vec3& o) const { return (x * o.x + y * o.y) + z * o.z; }
    Vec3 cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt((x * x + y * y) + z * z); }
    Vec3 normalised() const {
        float l = length();
        return {x / l, y / l, z / l};
    }
};

// No coordinate is infinite or not a number.
inline bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Finite and of some length: a direction that normalised() can take.
inline bool hasDirection(const Vec3& v) {
    return isFinite(v) && v.length() > 0.0f;
}

// A turn about the vertical as turnedAboutVertical makes it, its cosine and sine kept
// for many vectors.
struct VerticalTurn {
    double c, s;
    explicit VerticalTurn(double degrees)
        : c(std::cos(radians(degrees))), s(std::sin(radians(degrees))) {}
    Vec3 operator()(const Vec3& v) const {
        return {static_cast<float>(v.x * c + v.z * s), v.y, static_cast<float>(v.z * c - v.x * s)};
    }
};

// `v` turned by `degrees` about the vertical (y) axis through the origin, positive from
// +z towards +x (seen from above, from +x towards -z); in double, rounded to float at
// the end. The height is kept as it is.
inline Vec3 turnedAboutVertical(const Vec3& v, double degrees) {
    return VerticalTurn(degrees)(v);
}
