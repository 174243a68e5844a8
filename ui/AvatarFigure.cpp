/*
 * Builds a dressed character as a tree of world sprites and switches which item of each group is
 * visible. Build walks the groups, their items and the drawing layers in that order, trims each
 * real picture to its visible pixels and gathers one box per group as it goes. Those boxes then
 * place the group nodes, the sprites are handed to one painter per palette, and the starting items
 * are switched on last. After that, each item's event leads back to ShowItem, so a change of
 * clothes only toggles objects and loads no pictures.
 */
#include "ui/AvatarFigure.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "framework/GenericEvent.h"
#include "ui/AvatarColorGroup.h"

namespace UI {

namespace {

namespace render = engine::render;

// The box of the picture's visible pixels: x0, y0, x1, y1 (empty when x1 <= x0).
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Grows this box to cover the other one. Empty boxes are skipped on both sides, because the
    // zeros of a default box would otherwise pull the union to the canvas corner.
    void Join(const Box& o) {
        if (o.empty()) {
            return;
        }
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

// Pixel bounds [x0, x1] × [y0, y1] of the pixels whose alpha is above `minAlpha`;
// x1 < 0 when there are none.
struct Bounds {
    int x0, y0, x1, y1;
};
// The bounds are inclusive and start inverted, so the first matching pixel sets all four edges.
// Alpha is read from the top eight bits, and a pixel equal to minAlpha does not count.
Bounds AlphaBounds(const render::Image& image, std::uint32_t minAlpha) {
    Bounds b{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.At(x, y) >> 24) > minAlpha) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

// Ignores pixels with alpha of 16 or less, so a faint fringe does not widen the box. Adding 1
// turns the inclusive bounds into outer edges: pixels 10 to 19 give 10 to 20, a width of 10.
Box VisibleBox(const render::Picture& picture) {
    const Bounds b = AlphaBounds(picture.image(), 16);
    if (b.x1 < 0) {
        return {};
    }
    return {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 + 1),
            static_cast<float>(b.y1 + 1)};
}

// The part cut to its pixels that show at all, and where that cut sits relative to
// the centre of the whole picture. The parts are drawn on the full character canvas
// and are mostly transparent; keeping only the cut saves most of their memory.
struct Cut {
    std::shared_ptr<render::Picture> picture;
    engine::Vector2 offset;
};

// Uses a threshold of 0, unlike VisibleBox, so even the faintest pixels stay in the cut. A picture
// that is fully transparent or already fills its canvas comes back as the same object with no
// offset.
Cut CutToVisible(const std::shared_ptr<render::Picture>& picture) {
    const render::Image& image = picture->image();
    const auto [x0, y0, x1, y1] = AlphaBounds(image, 0);
    if (x1 < 0 || (x0 == 0 && y0 == 0 && x1 == image.width - 1 && y1 == image.height - 1)) {
        return {picture, {}};
    }
    render::Image cut(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            cut.Set(x, y, image.At(x0 + x, y0 + y));
        }
    }
    // Centre of the cut minus centre of the canvas. With a width of 100 and visible columns 60 to
    // 79, this is 140 / 2 - 50 = 20, so the cut sits 20 to the right of the middle.
    const engine::Vector2 offset{
        static_cast<float>(x0 + x1 + 1) / 2.0f - static_cast<float>(image.width) / 2.0f,
        static_cast<float>(y0 + y1 + 1) / 2.0f - static_cast<float>(image.height) / 2.0f};
    return {std::make_shared<render::Picture>(std::move(cut), picture->name()), offset};
}

}  // namespace

// Needs avatar to be set beforehand; without it, or with an unknown character name, nothing is
// built and the groups stay as they were.
void AvatarFigure::Build(const GameData::AvatarContent& content, const std::string& characterName,
                         const PictureSource& pictures, int sortingBase) {
    const auto found = content.characters.find(characterName);
    if (!avatar || found == content.characters.end()) {
        return;
    }
    const GameData::AvatarContent::Character& character = found->second;
    // Groups and parts are paired by position, not by name, and any surplus on either side is left
    // out.
    const std::size_t groupCount = std::min(avatar->options.size(), character.parts.size());
    groups.assign(groupCount, {});
    size = {};

    struct Sprite {
        render::WorldSprite* sprite;
        ColorGroup* palette;
    };
    std::vector<Sprite> tinted;
    auto addSprite = [&](engine::SceneObject& item, const std::string& name,
                         std::shared_ptr<render::Picture> picture, int layerIndex, Box& box) {
        auto& o = item.CreateChild(name);
        auto& node = o.AddComponent<render::WorldNode>();
        auto& sprite = o.AddComponent<render::WorldSprite>();
        if (picture) {
            // The first picture that arrives sets the canvas size, before any cutting. The
            // centring below relies on the parts sharing that canvas.
            if (size.x <= 0) {
                size = {static_cast<float>(picture->width()),
                        static_cast<float>(picture->height())};
            }
            if (!picture->placeholder()) {
                // Measured on the whole picture, before the cut, because the box must be in canvas
                // coordinates to be joined with those of other parts.
                box.Join(VisibleBox(*picture));
                Cut cut = CutToVisible(picture);
                picture = std::move(cut.picture);
                picture->ReleasePixelsAfterUpload();
                node.position = {cut.offset.x, cut.offset.y, 0};
            }
            sprite.size = {static_cast<float>(picture->width()),
                           static_cast<float>(picture->height())};
        }
        sprite.picture = std::move(picture);
        // Later layers draw over earlier ones, whichever group they belong to.
        sprite.sortingOrder = sortingBase + layerIndex;
        return &sprite;
    };

    std::vector<Box> boxes(groupCount);
    bool faceDone = false;
    for (std::size_t g = 0; g < groupCount; ++g) {
        AvatarConfigurator::Group& group = avatar->options[g];
        GroupParts& parts = groups[g];
        parts.group = &gameObject().CreateChild(group.name);
        parts.group->AddComponent<render::WorldNode>();
        parts.parts = &parts.group->CreateChild("Parts");
        parts.parts->AddComponent<render::WorldNode>();
        const auto& itemParts = character.parts[g];
        for (std::size_t i = 0; i < itemParts.size(); ++i) {
            // A part without a matching item is still built, but gets no event, and outside
            // colour-only groups no palette either.
            const bool hasItem = !group.colorOnly && i < group.itens.size();
            auto& item = parts.parts->CreateChild(hasItem ? group.itens[i].name : "Colour");
            item.SetActive(false);
            parts.items.push_back(&item);
            ColorGroup* palette = group.colorOnly
                                      ? group.colorGroup.get()
                                      : (hasItem ? group.itens[i].colorGroup.get() : nullptr);
            for (std::size_t l = 0; l < content.layers.size(); ++l) {
                const std::string& layer = content.layers[l];
                const auto part = itemParts[i].find(layer);
                if (part != itemParts[i].end()) {
                    render::WorldSprite* s = addSprite(item, layer, pictures(part->second),
                                                       static_cast<int>(l), boxes[g]);
                    tinted.push_back({s, palette});
                }
                // The face is added once per figure and kept out of the tinted list, so no painter
                // recolours it.
                if (layer == "face" && group.colorOnly && !faceDone) {
                    // The face keeps its own colours, drawn over the skin.
                    faceDone = true;
                    addSprite(item, "face", pictures("avatar/" + characterName + "/face.png"),
                              static_cast<int>(l), boxes[g]);
                }
            }
            if (hasItem) {
                auto& changes = item.AddComponent<GenericEvent>();
                // The indices are captured by value, so the listener still names this item after
                // the loops have moved on.
                changes.sceneEvent.AddListener([this, g, i] { ShowItem(g, i); });
                group.itens[i].changes = &changes;
            }
        }
    }

    // Each group object sits at the middle of what it draws, so a close-up centres there.
    for (std::size_t g = 0; g < groupCount; ++g) {
        // For a canvas 400 wide and a box from 100 to 200, the middle is 150 - 200 = -50. The
        // group moves by -50 and its Parts child by +50, so the sprites stay where they were.
        const Box& box = boxes[g];
        const engine::Vector2 middle = box.empty()
                                           ? engine::Vector2{}
                                           : engine::Vector2{(box.x0 + box.x1) / 2 - size.x / 2,
                                                             (box.y0 + box.y1) / 2 - size.y / 2};
        groups[g].extent = box.empty() ? size : engine::Vector2{box.x1 - box.x0, box.y1 - box.y0};
        groups[g].group->GetComponent<render::WorldNode>()->position = {middle.x, middle.y, 0};
        groups[g].parts->GetComponent<render::WorldNode>()->position = {-middle.x, -middle.y, 0};
    }

    // One painter per palette, filled before it starts listening.
    auto& tints = gameObject().CreateChild("Tints");
    tints.SetActive(false);
    std::map<ColorGroup*, AvatarColorGroup*> painters;
    for (const Sprite& s : tinted) {
        if (!s.palette) {
            continue;
        }
        // The lookup inserts a null pointer for a new palette, so its first sprite creates the
        // painter and later ones join it.
        AvatarColorGroup*& painter = painters[s.palette];
        if (!painter) {
            painter = &tints.AddComponent<AvatarColorGroup>();
            painter->colorGroup = s.palette;
        }
        painter->applyTo.push_back(s.sprite);
    }
    tints.SetActive(true);

    for (std::size_t g = 0; g < groupCount; ++g) {
        const auto& group = avatar->options[g];
        // Colour-only groups keep all their items visible; the others start with the chosen one, a
        // negative index counting as 0.
        if (group.colorOnly) {
            for (engine::SceneObject* item : groups[g].items) {
                item->SetActive(true);
            }
        } else {
            ShowItem(g, static_cast<std::size_t>(std::max(group.index, 0)));
        }
    }
}

// Leaves at most one item of the group active. An item index past the end hides them all, while an
// unknown group changes nothing.
void AvatarFigure::ShowItem(std::size_t group, std::size_t item) {
    if (group >= groups.size()) {
        return;
    }
    auto& items = groups[group].items;
    for (std::size_t k = 0; k < items.size(); ++k) {
        items[k]->SetActive(k == item);
    }
}

}  // namespace UI
