/*
 * Supplies the small value type and the helpers with which the generator does its geometry;
 * operations return new vectors, except += which changes its left side.
 */
#pragma once

#include <cmath>

inline constexpr double kPi = 3.14159265358979323846;

// Generator-side vector in double precision; the files store rounded decimals, so the
// extra precision only keeps the construction arithmetic free of drift.
struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;

    Vec3d() = default;
    Vec3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vec3d operator+(const Vec3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3d operator-(const Vec3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vec3d operator-() const { return {-x, -y, -z}; }
    Vec3d& operator+=(const Vec3d& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    double dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: x cross y gives z, and swapping the operands flips the sign.
    Vec3d cross(const Vec3d& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double length() const { return std::sqrt(dot(*this)); }
    // A zero vector yields straight up instead of dividing by zero, so callers always get a usable
    // direction.
    Vec3d normalized() const {
        double l = length();
        return l > 0.0 ? *this * (1.0 / l) : Vec3d(0.0, 1.0, 0.0);
    }
};

// t is not clamped; values outside 0 to 1 extend the line beyond a or b.
inline Vec3d lerp(const Vec3d& a, const Vec3d& b, double t) {
    return a + (b - a) * t;
}
