#pragma once
// Small value types shared by the whole engine layer: points, sizes, rectangles, colours and the
// 2D affine transform. Layout units throughout; y points up.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::hypot(x, y); }
};

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned: origin is the bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    float MinX() const { return origin.x; }
    float MinY() const { return origin.y; }
    float MaxX() const { return origin.x + size.width; }
    float MaxY() const { return origin.y + size.height; }
    float MidX() const { return origin.x + size.width * 0.5f; }
    float MidY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside. A box without area (a node at scale 0, say) contains nothing, so a
    // button that has not grown in yet cannot be hit on its one point.
    bool Contains(Vec2 p) const {
        return size.width > 0 && size.height > 0 && p.x >= MinX() && p.x <= MaxX() && p.y >= MinY() &&
               p.y <= MaxY();
    }
    bool Intersects(const Rect& o) const {
        return !(o.MinX() > MaxX() || o.MaxX() < MinX() || o.MinY() > MaxY() || o.MaxY() < MinY());
    }
};

// 8-bit RGBA; alpha 255 is opaque.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {255, 255, 255, 255}; }
    static constexpr Color Black() { return {0, 0, 0, 255}; }
};

// Floating colour 0..1 per channel, used where colours are interpolated (particles).
struct ColorF {
    float r = 1, g = 1, b = 1, a = 1;
};

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform Identity() { return {}; }
    static Transform Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by `degrees` in a y-up frame.
    static Transform Rotation(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o)(p) = this(o(p))
    Transform operator*(const Transform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float Determinant() const { return a * d - b * c; }
    Transform Inverse() const {
        const float det = Determinant();
        if (det == 0) return Identity();
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

// The axis-aligned box around `r` after transforming its corners.
inline Rect TransformRect(const Transform& t, const Rect& r) {
    const Vec2 p[4] = {t.Apply({r.MinX(), r.MinY()}), t.Apply({r.MaxX(), r.MinY()}),
                       t.Apply({r.MaxX(), r.MaxY()}), t.Apply({r.MinX(), r.MaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
