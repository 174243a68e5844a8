#pragma once
// A character in the world: one sprite per layer part of every item, under one object
// per group, tinted by the groups' palettes. Each item's `changes` shows that item's
// parts and hides the other items of its group.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/AvatarContent.h"

namespace engine {
class SceneObject;
}
namespace engine::render {
class Picture;
}

namespace UI {

class AvatarFigure : public engine::Component {
public:
    using PictureSource =
        std::function<std::shared_ptr<engine::render::Picture>(const std::string&)>;

    AvatarConfigurator* avatar = nullptr;
    struct GroupParts {
        // The group's object sits at the middle of what its items draw; `parts` under
        // it holds the items (the close-up target).
        engine::SceneObject* group = nullptr;
        engine::SceneObject* parts = nullptr;
        std::vector<engine::SceneObject*> items;
        engine::Vector2 extent;  // width and height of what the items draw
    };
    std::vector<GroupParts> groups;
    engine::Vector2 size;  // the character's picture size, centred on the object

    // Makes the parts of `character` under this object for `avatar`'s groups (the
    // content's), draws them from `sortingBase` on, and wires every item's `changes`.
    // `pictures` reads a path relative to the content folder.
    void Build(const GameData::AvatarContent& content, const std::string& characterName,
               const PictureSource& pictures, int sortingBase);
    void ShowItem(std::size_t group, std::size_t item);
};

}  // namespace UI
