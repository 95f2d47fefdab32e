// Small value types for placement in space: vectors, quaternions, 4 x 4 matrices, rays
// and colours. Plain aggregates with the few operations the scene runtime, the UI, the
// 3D services and the behaviours need.
//
// Conventions: points are column vectors (p' = M p), so A * B applies B first, the way
// parent * child places a child in its parent's space. A camera looks along its local
// +z, with x to the right and y up (a left-handed space, as content authors are used to).
#pragma once

#include <cmath>
#include <string>

namespace pw {

inline constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    static constexpr Vector3 One() { return {1, 1, 1}; }
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Component-wise product, as scales combine.
    friend Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector in this direction; the zero vector stays zero.
    Vector3 Normalized() const {
        float n = Magnitude();
        return n == 0 ? Vector3{} : Vector3{x / n, y / n, z / n};
    }
    friend bool operator==(Vector3, Vector3) = default;
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quaternion Identity() { return {}; }
    // Rotation by `degrees` about a unit axis.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        float half = degrees * DEG_TO_RAD / 2;
        float s = std::sin(half);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    // Euler angles in degrees: about z first, then x, then y (all about fixed axes).
    static Quaternion Euler(Vector3 degrees) {
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }
    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return {-x / n, -y / n, -z / n, w / n};
    }
    Vector3 Rotate(Vector3 v) const {
        // v' = q v q*, expanded.
        Vector3 u{x, y, z};
        Vector3 t = Cross(u, v) * 2;
        return v + t * w + Cross(u, t);
    }
    // The shortest-path blend from a to b, t from 0 to 1 (normalised linear blend, which
    // is close enough to a spherical one for the small steps of keyframe clips).
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        float sb = d < 0 ? -t : t, sa = 1 - t;
        Quaternion q{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                     a.w * sa + b.w * sb};
        float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return n == 0 ? Identity() : Quaternion{q.x / n, q.y / n, q.z / n, q.w / n};
    }
    friend bool operator==(Quaternion, Quaternion) = default;
};

// A 4 x 4 matrix, m[row][column], for placements (translation, rotation, scale) and
// projections.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 Identity() { return {}; }

    // Scale first, then rotation, then translation: a transform's local placement.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        const float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                               {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                               {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        const float sc[3] = {s.x, s.y, s.z};
        const float tr[3] = {t.x, t.y, t.z};
        Matrix4x4 a;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                a.m[i][j] = r[i][j] * sc[j];
            a.m[i][3] = tr[i];
        }
        return a;
    }

    // A perspective projection for a camera looking along +z: `fovY` is the vertical
    // field of view in degrees, `aspect` width over height. Points between the near and
    // far planes land in -1..1 on every axis after the divide by w (which is their z).
    static Matrix4x4 Perspective(float fovY, float aspect, float nearPlane, float farPlane) {
        // The tangent in double, rounded once: C libraries' float tangents differ in the
        // last bit (glibc's and the browser build's), and a screen position with them.
        float f = 1 / static_cast<float>(std::tan(static_cast<double>(fovY * DEG_TO_RAD / 2)));
        float depth = farPlane - nearPlane;
        Matrix4x4 p;
        p.m[0][0] = f / aspect;
        p.m[1][1] = f;
        p.m[2][2] = (farPlane + nearPlane) / depth;
        p.m[2][3] = -2 * farPlane * nearPlane / depth;
        p.m[3][2] = 1;
        p.m[3][3] = 0;
        return p;
    }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 c;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                c.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                            a.m[i][3] * b.m[3][j];
        return c;
    }

    // A point through a placement (the bottom row taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // A point through any matrix, projections included, divided by its w; a point with
    // w of 0 (in the plane of a projection's eye) keeps its undivided coordinates.
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector3 v = MultiplyPoint3x4(p);
        float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        return w == 0 ? v : v * (1 / w);
    }
    // A direction: rotation and scale, no translation.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }

    // The inverse; a singular matrix (a scale of 0 somewhere) gives the zero matrix, so
    // whatever goes through it lands at the origin rather than at infinity.
    Matrix4x4 Inverse() const;

    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (a.m[i][j] != b.m[i][j]) return false;
        return true;
    }
};

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // The direction is normalised here, so distances along the ray are world units.
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The bracketed text forms for log lines: "(0.00, 0.10, 0.00)", "(0.00, 0.00, 0.00, 1.00)",
// two decimals each.
std::string ToString(Vector3 v);
std::string ToString(Quaternion q);

// RGBA with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace pw
