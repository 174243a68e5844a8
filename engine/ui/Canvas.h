#pragma once
// The root of a UI tree: a portrait canvas of 720 × 1280 points scaled to the output,
// centred, with bars on the sides that do not fit. It lays out its nodes, draws them and
// finds the node under the pointer over one walk (TreeWalk.h), so a press lands on what
// is drawn there; the event system (EventSystem.h) routes the pointer to what it finds.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TreeWalk.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class UINode;

class Canvas : public Component {
public:
    Vector2 referenceSize{720, 1280};
    int sortOrder = 0;

    // Fits the canvas into an output of w × h pixels.
    void SetScreenSize(int width, int height);
    float scale() const { return scale_; }
    Vector2 offset() const { return offset_; }
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 point) const;
    Rect screenArea() const;

    // Runs the layout controllers (label sizes, aspect keepers, lists) top-down.
    void Layout();
    void Draw(render::Graphics& graphics);
    // The topmost drawn node with a graphic that takes presses, or null.
    UINode* HitTest(Vector2 screen);
    int drawnNodes() const { return drawnNodes_; }

    // Every enabled canvas, by sort order (a shared list, refilled by each call).
    static const std::vector<Canvas*>& All();
    // Cameras, then every canvas: one whole frame of drawing (without presenting).
    static void RenderAll(render::Graphics& graphics, Color letterbox = Color::FromHex(0xDDE2EA));
    // The topmost hit over every canvas (the last drawn first), or null; `canvas` gets the
    // canvas hit, or the topmost one when nothing is.
    static UINode* HitTestAll(Vector2 screen, Canvas** canvas = nullptr);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayoutWalk(SceneObject& object, UINode& node, int depth);
    render::Affine2D CanvasToScreenTransform() const;

    float scale_ = 1;
    Vector2 offset_;
    int drawnNodes_ = 0;
    TreeWalk walk_;
};

}  // namespace engine::ui
