#pragma once
// Small value types shared by every layer: vectors, colours, key-framed curves and
// colour gradients. Equality is exact, component by component.
#include <cstddef>
#include <vector>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 One() { return {1, 1, 1}; }
};

// An axis-aligned rectangle: x, y the top-left corner in a y-down space.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color FromHex(unsigned rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color White() { return {1, 1, 1, 1}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Perceived brightness, 0 to 1 (Rec. 601 weights).
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A key-framed float curve with cubic Hermite segments, clamped outside its keys.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
    float Evaluate(float time) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Starts fast and settles: the look of things coming in.
    static AnimationCurve EaseOut(float t0, float v0, float t1, float v1);
    // Starts slow and leaves fast: the look of things going out.
    static AnimationCurve EaseIn(float t0, float v0, float t1, float v1);
    // The time of the last key, 0 without keys.
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

struct GradientColorKey {
    Color color;
    float time = 0;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1, time = 0;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

// Colour and alpha keys blended linearly; keys are kept sorted by time.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    friend bool operator==(const Gradient&, const Gradient&) = default;
    Color Evaluate(float time) const;
};

}  // namespace engine
