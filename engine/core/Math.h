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
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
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
