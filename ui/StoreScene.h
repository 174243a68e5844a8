#pragma once
// The store the player furnishes: a flat front view, one section per area with a
// spot per stage, each spot an outline until one of its two objects is picked. It
// is drawn from pictures listed in a content file (content/store/store.json, made
// by tools/content/make_store.py) and sits behind the status page, the dialogs and
// the area progression screen, which move its camera. Pictures are read when their
// node comes on the screen and let go when it leaves it, hides or shrinks to nothing;
// the nodes that show one file share one picture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Variables.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animatable;
}
namespace engine::render {
class PictureCache;
}
namespace engine::ui {
class Image;
class UINode;
}  // namespace engine::ui
namespace GameData {
class ItenOption;
class ItenOptionManager;
}  // namespace GameData

namespace UI {

class PointerOption;
class ShowNewArea;
class DialogCamera;

struct StoreSpotData {
    std::string name;        // the ID of its stage
    engine::Vector2 at;      // centre, in section pixels
    float size = 112;        // the objects' box
    std::string options[2];  // content paths of the two objects
    engine::Vector2 camera;  // where the camera looks, from the centre
};

struct StoreSectionData {
    std::string areaID;
    std::int32_t level = -1;  // index of the level the area belongs to; -1 for none
    std::string picture;
    float x = 0, y = 0, w = 0, h = 0;
    std::vector<StoreSpotData> spots;
};

struct StoreContent {
    float width = 1440, height = 1280;
    std::string shutter, outline, pointer;
    // Optional: the person who talks in the dialogs, in front of the store.
    std::string guide;
    float guideX = 0, guideY = 0, guideW = 0, guideH = 0;
    std::vector<StoreSectionData> sections;
    std::string error;
    bool ok() const { return error.empty(); }
};
// A file the rules cannot use is refused whole with the reason; bad spots (two of
// one name) are not the file's business: the manager reports them.
StoreContent ParseStoreContent(const std::string& text);
StoreContent LoadStoreContent(const std::string& relativePath = "store/store.json");

// An Image's picture, read (size only; pixels at the first draw) while its node is
// on the screen at a size above nothing, and handed back to the cache when not.
class StorePicture : public engine::Component {
public:
    std::string file;  // full path
    engine::ui::Image* image = nullptr;
    std::shared_ptr<engine::render::PictureCache> cache;
    // Whether the node would show its picture now: active, not transparent, some of
    // it on the screen and not scaled to nothing.
    bool InView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Follow(bool inView);
    mutable const engine::ui::UINode* node_ = nullptr;
};

// Shows a section's closed shutter while the section is not fully grown, so only
// one picture is drawn in each place.
class ShutterFollower : public engine::Component {
public:
    engine::SceneObject* shutter = nullptr;

protected:
    void LateUpdate() override;
};

// Shows a spot's empty outline only while neither of its objects shows.
class OutlineFollower : public engine::Component {
public:
    engine::SceneObject* outline = nullptr;
    const GameData::ItenOption* spot = nullptr;

protected:
    void LateUpdate() override;
};

// Grows its node from nothing to full size (ease-out), then stops.
class GrowIn : public engine::Component {
public:
    float seconds = 0.5f;
    void Play();

protected:
    void Update() override;

private:
    float elapsed_ = -1;
};

struct StoreScene {
    engine::SceneObject* root = nullptr;  // the store's top node, sized to the content
    engine::ui::UINode* node = nullptr;
    // Everything drawn: active only while a screen shows the store, so no picture of
    // it is held otherwise. The manager on `root` keeps running.
    engine::SceneObject* view = nullptr;
    GameData::ItenOptionManager* manager = nullptr;
    PointerOption* pointer = nullptr;
    engine::SceneObject* guide = nullptr;  // inactive; none when the content has none
    std::vector<ShowNewArea*> parts;
    std::vector<GameData::ItenOption*> spots;  // as built, duplicates included
    // Centres in store pixels, of each section by area ID and of each camera target.
    std::map<std::string, engine::Vector3> sectionCentres;
    std::map<const engine::anim::Animatable*, engine::Vector3> focusPoints;
    // The pictures of the store's nodes, one per file.
    std::shared_ptr<engine::render::PictureCache> pictures;
};
// Decoded bytes of store pictures kept after they leave the screen, so one that comes
// straight back is not read again: about two sections' pictures.
inline constexpr std::size_t STORE_PICTURES_KEPT = 1280 * 1024;
// The store's nodes under `parent` (a UI node), with its manager, parts and pointer
// left unwired: `root` is inactive until the caller has wired it, `view` until a
// screen shows the store.
StoreScene BuildStoreScene(engine::SceneObject& parent, const StoreContent& content,
                           const std::string& contentFolder = {});

}  // namespace UI
