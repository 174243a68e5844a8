#pragma once
// The world side of drawing: nodes with a 2D transform, drawables on numbered render
// layers, and cameras (position, zoom, culling mask, optional render target).
// World units are canvas points at zoom 1; y grows downwards.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Picture.h"

namespace engine::render {

class DrawBatch;
class Camera;
class WorldDrawable;

// Every enabled camera and drawable of the process, in the order they were enabled.
const std::vector<Camera*>& ActiveCameras();
const std::vector<WorldDrawable*>& ActiveDrawables();

class WorldNode : public Component, public anim::Animatable {
public:
    Vector3 position;    // local, relative to the nearest WorldNode above
    float rotation = 0;  // degrees, clockwise
    Vector3 scale = Vector3::One();

    WorldNode* parentNode() const;
    Affine2D worldTransform() const;

    Vector3 localPosition() const override { return position; }
    void SetLocalPosition(Vector3 p) override { position = p; }
    Vector3 worldPosition() const override;
    void SetWorldPosition(Vector3 p) override;
    float worldRotation() const override;
    void SetWorldRotation(float degrees) override;
    Vector3 localScale() const override { return scale; }
    void SetLocalScale(Vector3 s) override { scale = s; }
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }
    Color tint() const override { return tint_; }
    void SetTint(Color c) override { tint_ = c; }
    // Opacity and tint multiplied down the node chain.
    Color effectiveTint() const;

private:
    float alpha_ = 1;
    Color tint_ = Color::White();
};

class WorldDrawable : public Component {
public:
    int layer = 0;  // 0..31; a camera draws it when its mask has this bit
    int sortingOrder = 0;
    Color color = Color::White();
    // When set, the opacity is multiplied by this global shader value (see Shader).
    int alphaFromGlobal = -1;

    virtual void Draw(DrawBatch& batch, const Affine2D& view) = 0;
    Affine2D transform() const;
    Color drawColor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class WorldSprite : public WorldDrawable {
public:
    std::shared_ptr<TextureSource> picture;  // none: a solid rectangle
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    void Draw(DrawBatch& batch, const Affine2D& view) override;
};

// Free triangles with vertex colours (a background quad, a chart).
class WorldMesh : public WorldDrawable {
public:
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
    void Draw(DrawBatch& batch, const Affine2D& view) override;

private:
    std::vector<Vertex> scratch_;
};

// Round particles that rise from the node, each taking a random colour of its start
// gradient (a fixed colour is a one-key gradient).
class ParticleEmitter : public WorldDrawable {
public:
    Gradient startColor;
    float rate = 20;  // particles a second while playing
    float lifetime = 1.5f;
    float speed = 120;
    float spread = 60;  // degrees either side of straight up
    float size = 16;
    float gravity = 0;
    int maxParticles = 200;
    bool playing = true;

    void Play() { playing = true; }
    void Stop() { playing = false; }
    void Emit(int count);
    void Seed(unsigned seed) { random_.seed(seed); }
    std::size_t aliveCount() const { return particles_.size(); }
    void Draw(DrawBatch& batch, const Affine2D& view) override;

protected:
    void Update() override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age, life;
        Color color;
    };
    std::vector<Particle> particles_;
    float pending_ = 0;
    std::minstd_rand random_{12345};
};

class Camera : public Component {
public:
    Vector2 position;  // centre of the view, world units; follows a WorldNode on the object
    float zoom = 1;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    std::shared_ptr<RenderTarget> target;  // none: the screen, under the UI
    bool clear = true;
    Color clearColor = Color::FromHex(0xF4F6FA);
    int depth = 0;
    // When false the camera draws only when asked (Render()).
    bool continuous = true;

    // World point of the view centre, then the view transform for a target of w × h.
    Vector2 center() const;
    Affine2D ViewTransform(int width, int height) const;
    // Draws once now, into its target or the screen.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
