/*
 * Places sprites, meshes and particles in a 2D world and turns them into batched quads and
 * triangles as seen by a camera. Enabled cameras and drawables enter themselves in process-wide
 * lists. A drawable takes its transform and tint from the nearest node at or above its object, and
 * nodes combine theirs with their ancestors' on each call, so nothing is cached and a moved parent
 * shows at once. The camera's view transform is then applied on top.
 */
#include "engine/render/World2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"
#include "engine/render/ShaderGlobals.h"

namespace engine::render {

namespace {
// A function-local static is built on first use, so it exists however early a component is
// enabled.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<WorldDrawable*>& Drawables() {
    static std::vector<WorldDrawable*> list;
    return list;
}

WorldNode* NodeAtOrAbove(const SceneObject* o) {
    for (; o; o = o->parent()) {
        if (auto* n = o->GetComponent<WorldNode>()) {
            return n;
        }
    }
    return nullptr;
}
}  // namespace

const std::vector<Camera*>& ActiveCameras() {
    return Cameras();
}
// This is the live list: enabling or disabling a drawable while iterating over it changes the
// vector underneath.
const std::vector<WorldDrawable*>& ActiveDrawables() {
    return Drawables();
}

WorldNode* WorldNode::parentNode() const {
    return NodeAtOrAbove(gameObject().parent());
}

// The rightmost factor acts first: scale, then rotation, then translation, then the parent's
// transform. Objects without a node are skipped on the way up.
Affine2D WorldNode::worldTransform() const {
    const Affine2D local = Affine2D::Translate(position.x, position.y) *
                           Affine2D::Rotate(rotation) * Affine2D::Scale(scale.x, scale.y);
    const WorldNode* p = parentNode();
    return p ? p->worldTransform() * local : local;
}

Vector3 WorldNode::worldPosition() const {
    const WorldNode* p = parentNode();
    if (!p) {
        return position;
    }
    const Vector2 w = p->worldTransform().Apply({position.x, position.y});
    return {w.x, w.y, position.z};
}

void WorldNode::SetWorldPosition(Vector3 p) {
    const WorldNode* parent = parentNode();
    if (!parent) {
        position = p;
        return;
    }
    // Goes back through the parent's transform, which must be invertible, so no scale above may be
    // zero. z is stored as given.
    const Vector2 l = parent->worldTransform().Inverse().Apply({p.x, p.y});
    position = {l.x, l.y, p.z};
}

float WorldNode::worldRotation() const {
    const WorldNode* p = parentNode();
    return p ? p->worldRotation() + rotation : rotation;
}

void WorldNode::SetWorldRotation(float degrees) {
    const WorldNode* p = parentNode();
    rotation = p ? degrees - p->worldRotation() : degrees;
}

// Alphas multiply: a node at 0.5 under a parent at 0.5 draws at 0.25.
Color WorldNode::effectiveTint() const {
    Color c = tint_.WithAlpha(tint_.a * alpha_);
    for (const WorldNode* p = parentNode(); p; p = p->parentNode()) {
        c = c * p->tint_.WithAlpha(p->tint_.a * p->alpha_);
    }
    return c;
}

void WorldDrawable::OnEnable() {
    Drawables().push_back(this);
}
void WorldDrawable::OnDisable() {
    std::erase(Drawables(), this);
}

Affine2D WorldDrawable::transform() const {
    const WorldNode* n = NodeAtOrAbove(&gameObject());
    return n ? n->worldTransform() : Affine2D{};
}

Color WorldDrawable::drawColor() const {
    Color c = color;
    if (const WorldNode* n = NodeAtOrAbove(&gameObject())) {
        c = c * n->effectiveTint();
    }
    if (alphaFromGlobal >= 0) {
        c.a *= std::clamp(Shader::GetGlobalFloat(alphaFromGlobal), 0.0f, 1.0f);
    }
    return c;
}

void WorldSprite::Draw(DrawBatch& batch, const Affine2D& view) {
    Graphics* g = Graphics::Current();
    const Color c = drawColor();
    if (c.a <= 0 || !g) {
        return;
    }
    const Affine2D xf = view * transform();
    // The pivot is a fraction of the size: 0.5 of a width of 100 puts the left edge at -50.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const Vector2 corners[4] = {xf.Apply({x0, y0}), xf.Apply({x0 + size.x, y0}),
                                xf.Apply({x0 + size.x, y0 + size.y}), xf.Apply({x0, y0 + size.y})};
    Texture* t = picture ? picture->GetTexture(batch.renderer()) : g->White();
    batch.Quad(t, corners, Rect{0, 0, 1, 1}, c);
}

void WorldMesh::Draw(DrawBatch& batch, const Affine2D& view) {
    const Color tint = drawColor();
    if (vertices.empty() || tint.a <= 0) {
        return;
    }
    const Affine2D xf = view * transform();
    // Kept as a member so that its memory is reused from frame to frame.
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Color vc = i < colors.size() ? colors[i] : Color::White();
        scratch_[i] = {xf.Apply({vertices[i].x, vertices[i].y}), vc * tint, {0, 0}};
    }
    batch.Triangles(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), triangles.data(),
                    static_cast<int>(triangles.size()));
}

// Particles start at the node's world position and do not follow it afterwards. Speed varies from
// 0.6 to 1 times the setting, so 120 gives 72 to 120; up is negative y. Beyond maxParticles the
// rest of the count is dropped.
void ParticleEmitter::Emit(int count) {
    const Affine2D xf = transform();
    const Vector2 origin = xf.Apply({0, 0});
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = (unit(random_) * 2 - 1) * spread * 3.14159265f / 180.0f;
        const float v = speed * (0.6f + 0.4f * unit(random_));
        const Color c = startColor.colorKeys.empty() && startColor.alphaKeys.empty()
                            ? Color::White()
                            : startColor.Evaluate(unit(random_));
        particles_.push_back({origin,
                              {std::sin(angle) * v, -std::cos(angle) * v},
                              0,
                              lifetime * (0.7f + 0.3f * unit(random_)),
                              c});
    }
}

void ParticleEmitter::Update() {
    const float dt = world().clock().deltaTime();
    if (playing) {
        pending_ += rate * dt;
        // The fraction is carried over: at 20 a second and steps of 0.016 s, the fourth step
        // reaches 1.28, emits one and keeps 0.28.
        const int n = static_cast<int>(pending_);
        pending_ -= static_cast<float>(n);
        if (particles_.capacity() < static_cast<std::size_t>(maxParticles)) {
            particles_.reserve(static_cast<std::size_t>(maxParticles));
        }
        Emit(n);
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, so i stays put to let that one be updated too.
            // Order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        ++i;
    }
}

void ParticleEmitter::Draw(DrawBatch& batch, const Affine2D& view) {
    Graphics* g = Graphics::Current();
    const Color tint = drawColor();
    if (!g || particles_.empty() || tint.a <= 0) {
        return;
    }
    // The square root of the determinant is the view's scale, so size 16 at scale 0.5 gives 8
    // pixels. The node's own scale has no effect on size.
    const float scale = std::sqrt(std::fabs(view.a * view.d - view.b * view.c));
    const int px = std::max(2, static_cast<int>(std::lround(size * scale)));
    Texture* t = g->Circle(px).GetTexture(batch.renderer());
    for (const Particle& p : particles_) {
        const Vector2 c = view.Apply(p.position);
        const float h = static_cast<float>(px) * 0.5f;
        const Vector2 corners[4] = {
            {c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
        Color col = p.color * tint;
        col.a *= 1.0f - p.age / p.life;
        batch.Quad(t, corners, Rect{0, 0, 1, 1}, col);
    }
}

Vector2 Camera::center() const {
    if (const auto* n = gameObject().GetComponent<WorldNode>()) {
        const Vector3 w = n->worldPosition();
        return {w.x, w.y};
    }
    return position;
}

Affine2D Camera::ViewTransform(int width, int height) const {
    // Only the height sets the scale: at 1280 pixels and zoom 1 a unit is one pixel, at 640 half a
    // pixel. A wider target shows more world at the sides.
    const float k = zoom * static_cast<float>(height) / 1280.0f;
    const Vector2 c = center();
    return Affine2D::Translate(static_cast<float>(width) * 0.5f,
                               static_cast<float>(height) * 0.5f) *
           Affine2D::Scale(k, k) * Affine2D::Translate(-c.x, -c.y);
}

void Camera::Render() {
    if (Graphics* g = Graphics::Current()) {
        g->RenderCamera(*this);
    }
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Cameras(), this);
}

}  // namespace engine::render
