// Small vector arithmetic for building meshes.
#pragma once

#include <cmath>

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
    return std::sqrt(dot(a, a));
}
inline Vec3 normalized(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : a;
}

// A texture coordinate; t = 0 is the bottom row of the picture.
struct Uv {
    float s = 0, t = 0;
};

// A rectangle of a picture in texture coordinates.
struct UvRect {
    float s0, t0, s1, t1;
    Uv at(float u, float v) const { return {s0 + (s1 - s0) * u, t0 + (t1 - t0) * v}; }
};

// The texture rectangle of the pixels x0..x1, y0..y1 (top row first, ends exclusive) of a w by h picture.
inline UvRect pictureRect(int w, int h, int x0, int y0, int x1, int y1) {
    return {float(x0) / w, 1.0f - float(y1) / h, float(x1) / w, 1.0f - float(y0) / h};
}
