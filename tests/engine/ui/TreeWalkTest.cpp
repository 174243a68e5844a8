// The walk drawing and hit testing share: a press lands on what is drawn under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "tests/support/Headless.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using presentation_test::ColorDistance;
using presentation_test::Headless;
namespace ui = engine::ui;

const Color BACKGROUND = Color::FromHex(0xDDE2EA);

// Counts the clicks that reach it.
class Clicks final : public engine::Component, public ui::PointerHandler {
public:
    int count = 0;
    bool HandlesPress() const override { return true; }
    void OnPointerClick(const ui::PointerEvent&) override { ++count; }
};

// A scene of opaque rectangles, each its own colour, so a pixel names the node drawn there.
struct PaintedScene {
    Headless& h;
    std::vector<std::pair<Color, ui::UINode*>> owners;

    SceneObject& Paint(SceneObject& parent, const std::string& name, float x, float y, float w,
                       float hgt, std::uint32_t rgb) {
        SceneObject& o = h.Node(parent, name, x, y, w, hgt);
        o.GetComponent<ui::Image>()->color = Color::FromHex(rgb);
        owners.emplace_back(Color::FromHex(rgb), o.GetComponent<ui::UINode>());
        return o;
    }

    // Over a grid of pixels: the node hit at a pixel's centre is the node whose colour
    // the pixel shows, and where only the background shows nothing is hit.
    void ExpectHitsMatchPixels(int width, int height, int step) {
        h.program.Frame();
        const engine::render::Image shot = h.Shot();
        int mismatches = 0;
        for (int y = 1; y < height; y += step) {
            for (int x = 1; x < width; x += step) {
                const Color pixel = shot.ColorAt(x, y);
                const ui::UINode* drawn = nullptr;
                bool known = ColorDistance(pixel, BACKGROUND) == 0;
                for (const auto& [colour, node] : owners) {
                    if (ColorDistance(pixel, colour) == 0) {
                        drawn = node;
                        known = true;
                    }
                }
                const Vector2 at{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const ui::UINode* hit = h.canvas->HitTest(at);
                if ((!known || hit != drawn) && ++mismatches <= 5) {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") drawn "
                                  << (drawn   ? drawn->path()
                                      : known ? "nothing"
                                              : "a blend")
                                  << ", hit " << (hit ? hit->path() : "nothing");
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
};

// Siblings and their order, children reaching past their parents, a scaled subtree, a
// clipping panel, transparent and inactive subtrees and an empty container, at the
// canvas's own size and at half of it.
TEST(UiTreeWalk, WhatIsHitIsWhatIsDrawnThere) {
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Headless h(width, height);
        PaintedScene s{h, {}};
        SceneObject& root = *h.canvasObject;
        SceneObject& back = s.Paint(root, "Back", 40, 40, 640, 600, 0x3A4A5A);
        SceneObject& left = s.Paint(back, "Left", 20, 20, 300, 300, 0xE0453A);
        s.Paint(left, "LeftKid", 200, 200, 200, 200, 0xF5A524);  // past Left, under Right
        s.Paint(back, "Right", 280, 100, 300, 300, 0x1FA463);

        SceneObject& clip = s.Paint(root, "Clip", 40, 700, 400, 300, 0x2F6FEB);
        clip.GetComponent<ui::UINode>()->clipChildren = true;
        s.Paint(clip, "Inside", 200, -52, 300, 100, 0x8E44AD);  // cut at the top and right
        s.Paint(clip, "Gone", 500, 0, 100, 100, 0x16A085);      // wholly outside

        SceneObject& faded = s.Paint(root, "Faded", 460, 700, 200, 200, 0xC0392B);
        s.Paint(faded, "FadedKid", 20, 20, 100, 100, 0x7F8C8D);
        faded.GetComponent<ui::UINode>()->groupAlpha = 0;
        s.Paint(root, "Off", 460, 940, 200, 200, 0xD35400).SetActive(false);

        SceneObject& half = s.Paint(root, "Half", 500, 1000, 200, 200, 0x27AE60);
        half.GetComponent<ui::UINode>()->scale = {0.5f, 0.5f, 1};
        s.Paint(half, "HalfKid", 100, 100, 200, 200, 0x2C3E50);

        // A container without area still shows, and passes presses to, what it holds.
        SceneObject& empty = h.Node(root, "Empty", 60, 1180, 0, 0, false);
        s.Paint(empty, "EmptyKid", 0, 0, 100, 60, 0xF39C12);

        const int step = width / 60;
        s.ExpectHitsMatchPixels(width, height, step);
        // The subtree moved to the front is drawn over its sibling and takes its presses.
        left.GetComponent<ui::UINode>()->SetAsLastSibling();
        s.ExpectHitsMatchPixels(width, height, step);
        // Back to the front of the list: drawn first, under everything.
        left.GetComponent<ui::UINode>()->SetAsFirstSibling();
        s.ExpectHitsMatchPixels(width, height, step);
    }
}

TEST(UiTreeWalk, TurnedNodeIsHitInsideItsShapeNotItsBounds) {
    Headless h;
    SceneObject& turned = h.Node("Turned", 200, 200, 200, 200);
    turned.GetComponent<ui::UINode>()->rotation = 45;
    h.program.Frame();
    const Color white = Color::White();
    // The centre is inside; a corner of the turned square's bounds is not.
    EXPECT_EQ(ColorDistance(h.Shot().ColorAt(300, 300), white), 0);
    EXPECT_EQ(h.canvas->HitTest({300, 300}), turned.GetComponent<ui::UINode>());
    EXPECT_EQ(ColorDistance(h.Shot().ColorAt(170, 170), BACKGROUND), 0);
    EXPECT_EQ(h.canvas->HitTest({170, 170}), nullptr);
}

// What does not take presses lets them through to what lies below, drawn or not.
TEST(UiTreeWalk, GraphicsThatTakeNoPressesLetThemThrough) {
    struct Case {
        const char* name;
        void (*graphic)(SceneObject&);  // what the cover over the target shows
        bool coverDrawn;
    };
    const Case cases[] = {
        {"not a raycast target",
         [](SceneObject& o) {
             auto& image = o.AddComponent<ui::Image>();
             image.color = Color::FromHex(0xE0453A);
             image.raycastTarget = false;
         },
         true},
        {"graphic disabled",
         [](SceneObject& o) {
             auto& image = o.AddComponent<ui::Image>();
             image.color = Color::FromHex(0xE0453A);
             image.SetEnabled(false);
         },
         false},
        {"a label",
         [](SceneObject& o) {
             auto& label = o.AddComponent<ui::Label>();
             label.SetText("Toque aqui");
             label.fontSize = 64;
             label.color = Color::FromHex(0x1E2430);
         },
         true},
        {"no graphic", [](SceneObject&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Headless h;
        SceneObject& below = h.Node("Below", 100, 100, 400, 400);
        below.GetComponent<ui::Image>()->color = Color::FromHex(0x1FA463);
        auto& clicks = below.AddComponent<Clicks>();
        SceneObject& cover = h.Node("Cover", 100, 100, 400, 400, false);
        c.graphic(cover);
        // A child of the cover that takes presses still does.
        SceneObject& knob = h.Node(cover, "Knob", 300, 300, 80, 80);
        h.program.Frame();

        // Whether anything of the cover shows over the target, the knob aside.
        const engine::render::Image shot = h.Shot();
        bool coverShows = false;
        for (int y = 100; y < 390; y += 2) {
            for (int x = 100; x < 390; x += 2) {
                coverShows |= ColorDistance(shot.ColorAt(x, y), Color::FromHex(0x1FA463)) != 0;
            }
        }
        EXPECT_EQ(coverShows, c.coverDrawn);
        for (const Vector2 at : {Vector2{150, 150}, Vector2{300, 300}, Vector2{200, 380}}) {
            EXPECT_EQ(h.canvas->HitTest(at), below.GetComponent<ui::UINode>());
        }
        h.Tap({300, 300});
        EXPECT_EQ(clicks.count, 1);
        EXPECT_EQ(h.canvas->HitTest({440, 440}), knob.GetComponent<ui::UINode>());
    }
}

TEST(UiTreeWalk, TheCanvasDrawnLastTakesThePress) {
    Headless h;
    SceneObject& low = h.Node("Low", 100, 100, 300, 300);
    low.GetComponent<ui::Image>()->color = Color::FromHex(0xE0453A);
    SceneObject& overlay = h.program.world().CreateObject("Overlay");
    auto& top = overlay.AddComponent<ui::Canvas>();
    top.sortOrder = 1;
    SceneObject& high = h.Node(overlay, "High", 200, 200, 300, 300);
    high.GetComponent<ui::Image>()->color = Color::FromHex(0x1FA463);
    h.program.Frame();

    auto probe = [&](Vector2 at, ui::UINode* node, ui::Canvas* canvas, std::uint32_t rgb) {
        ui::Canvas* over = nullptr;
        EXPECT_EQ(ui::Canvas::HitTestAll(at, &over), node);
        EXPECT_EQ(over, canvas);
        EXPECT_EQ(ColorDistance(h.Shot().ColorAt(static_cast<int>(at.x), static_cast<int>(at.y)),
                                Color::FromHex(rgb)),
                  0);
    };
    ui::UINode* lowNode = low.GetComponent<ui::UINode>();
    ui::UINode* highNode = high.GetComponent<ui::UINode>();
    probe({250, 250}, highNode, &top, 0x1FA463);
    probe({150, 150}, lowNode, h.canvas, 0xE0453A);
    // Nothing under the pointer: the topmost canvas still receives it.
    probe({650, 1200}, nullptr, &top, 0xDDE2EA);

    top.sortOrder = -1;
    h.program.Frame();
    probe({250, 250}, lowNode, h.canvas, 0xE0453A);
    probe({450, 450}, highNode, &top, 0x1FA463);
    probe({650, 1200}, nullptr, h.canvas, 0xDDE2EA);

    // A transparent node on the top canvas lets the one below take the press.
    top.sortOrder = 1;
    high.GetComponent<ui::UINode>()->groupAlpha = 0;
    h.program.Frame();
    probe({250, 250}, lowNode, h.canvas, 0xE0453A);
}

}  // namespace
