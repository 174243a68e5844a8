/*
 * Turns a JSON description of a store into a tree of UI nodes, and supplies the small components
 * that keep the tree in step with what is shown. The text is checked first and becomes either a
 * StoreContent or an error with no sections; the builder then makes the nodes from it. The picture
 * nodes share one PictureCache, taking a sprite while in view and giving it back afterwards. The
 * followers are not told about changes: they read scales and active flags in LateUpdate. The tree
 * is handed over with both its root and its view inactive, so both must be switched on before
 * anything shows.
 */
#include "ui/StoreScene.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Image.h"
#include "engine/ui/Palette.h"
#include "engine/ui/UINode.h"
#include "gamedata/ItenOption.h"
#include "gamedata/ItenOptionManager.h"
#include "ui/PointerOption.h"
#include "ui/ShowNewArea.h"

namespace UI {

namespace {

using Json = nlohmann::json;

// Both outputs are written only after the whole pair has been checked, so on false they keep their
// old values. Optional entries such as a spot's camera rely on this for their defaults.
bool ReadPair(const Json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    a = j[0].get<float>();
    b = j[1].get<float>();
    return true;
}

// A missing key fails just like a wrong type, so an optional picture needs its own test before
// this call. The contains test must come first, because reading an absent key of a const JSON
// object is undefined.
bool ReadPicture(const Json& doc, const char* key, std::string& out) {
    if (!doc.contains(key) || !doc[key].is_string() ||
        !engine::Resources::IsSafeName(doc[key].get<std::string>())) {
        return false;
    }
    out = doc[key].get<std::string>();
    return true;
}

// An empty name stays empty, so that it never turns into the path of the folder itself. With a
// folder the path is only joined, not looked up; without one the content search decides.
std::string Resolve(const std::string& folder, const std::string& relative) {
    if (relative.empty()) {
        return {};
    }
    if (!folder.empty()) {
        return folder + "/" + relative;
    }
    return engine::render::FindContentFile(relative);
}

// Store pictures never take pointer hits, so they cannot block what lies under them. The sprite is
// not loaded here: StorePicture fetches it when the node is enabled or in view.
engine::SceneObject& PictureNode(engine::SceneObject& parent, const std::string& name, float x,
                                 float y, float w, float h, const std::string& file,
                                 const std::shared_ptr<engine::render::PictureCache>& cache) {
    engine::SceneObject& o = engine::ui::Node(parent, name, x, y, w, h);
    auto& image = o.AddComponent<engine::ui::Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    auto& picture = o.AddComponent<StorePicture>();
    picture.file = file;
    picture.image = &image;
    picture.cache = cache;
    return o;
}

}  // namespace

// Stops at the first problem and names its place. On failure the sections are emptied, but fields
// read earlier, such as the width, may already be filled, so callers must look at the error first.
StoreContent ParseStoreContent(const std::string& text) {
    StoreContent out;
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into an ordinary error.
    const auto doc = Json::parse(text, nullptr, false);
    auto fail = [&out](std::string why) {
        out.sections.clear();
        out.error = std::move(why);
        return out;
    };
    if (doc.is_discarded() || !doc.is_object()) {
        return fail("not a JSON object");
    }
    if (!doc.contains("size") || !ReadPair(doc["size"], out.width, out.height) || out.width < 1 ||
        out.height < 1 || out.width > 8192 || out.height > 8192) {
        return fail("\"size\" must be [width, height] from 1 to 8192");
    }
    for (const auto& [key, target] : {std::pair<const char*, std::string*>{"shutter", &out.shutter},
                                      {"outline", &out.outline},
                                      {"pointer", &out.pointer}}) {
        if (!ReadPicture(doc, key, *target)) {
            return fail(std::string("\"") + key + "\" must be a plain relative picture name");
        }
    }
    if (doc.contains("guide")) {
        const auto& g = doc["guide"];
        // A missing rect becomes a null value, so the array test below covers both absent and
        // malformed. The reference keeps that temporary alive.
        const auto& r = g.is_object() && g.contains("rect") ? g["rect"] : Json();
        if (!g.is_object() || !ReadPicture(g, "picture", out.guide) || !r.is_array() ||
            r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const Json& v) { return v.is_number(); })) {
            return fail("\"guide\" must be {\"picture\", \"rect\": [x, y, width, height]}");
        }
        out.guideX = r[0].get<float>();
        out.guideY = r[1].get<float>();
        out.guideW = r[2].get<float>();
        out.guideH = r[3].get<float>();
    }
    // One size serves every spot of the store; 112 applies when the document gives none.
    float spotSize = 112;
    if (doc.contains("spotSize")) {
        if (!doc["spotSize"].is_number() || doc["spotSize"].get<float>() < 8) {
            return fail("\"spotSize\" must be a number of at least 8");
        }
        spotSize = doc["spotSize"].get<float>();
    }
    if (!doc.contains("sections") || !doc["sections"].is_array()) {
        return fail("\"sections\" must be a list");
    }
    std::size_t si = 0;
    for (const auto& s : doc["sections"]) {
        // Indices in messages count from zero: the second spot of the first section is reported as
        // "sections[0].spots[1]".
        const std::string where = "sections[" + std::to_string(si++) + "]";
        StoreSectionData section;
        if (!s.is_object() || !s.contains("areaID") || !s["areaID"].is_string()) {
            return fail(where + ": needs an \"areaID\" text");
        }
        section.areaID = s["areaID"].get<std::string>();
        if (s.contains("level")) {
            // A number written as 2.0 is refused too, since the parser holds it as floating point.
            if (!s["level"].is_number_integer()) {
                return fail(where + ".level: must be a whole number");
            }
            section.level = s["level"].get<std::int32_t>();
        }
        if (!ReadPicture(s, "picture", section.picture)) {
            return fail(where + ".picture: must be a plain relative picture name");
        }
        const auto& r = s.contains("rect") ? s["rect"] : Json();
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const Json& v) { return v.is_number(); })) {
            return fail(where + ".rect: must be [x, y, width, height]");
        }
        section.x = r[0].get<float>();
        section.y = r[1].get<float>();
        section.w = r[2].get<float>();
        section.h = r[3].get<float>();
        // Only the size is checked. The position may be negative, and the rect is not compared
        // with the store's own size.
        if (section.w <= 0 || section.h <= 0) {
            return fail(where + ".rect: width and height must be positive");
        }
        if (!s.contains("spots") || !s["spots"].is_array()) {
            return fail(where + ".spots: must be a list");
        }
        std::size_t pi = 0;
        for (const auto& p : s["spots"]) {
            const std::string at = where + ".spots[" + std::to_string(pi++) + "]";
            StoreSpotData spot;
            spot.size = spotSize;
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                p["name"].get<std::string>().empty()) {
                return fail(at + ": needs a non-empty \"name\"");
            }
            spot.name = p["name"].get<std::string>();
            if (!p.contains("at") || !ReadPair(p["at"], spot.at.x, spot.at.y)) {
                return fail(at + ".at: must be [x, y]");
            }
            // The camera is optional and is an offset from the spot's centre, not a position in
            // the section.
            if (p.contains("camera") && !ReadPair(p["camera"], spot.camera.x, spot.camera.y)) {
                return fail(at + ".camera: must be [x, y]");
            }
            const auto& o = p.contains("options") ? p["options"] : Json();
            // Exactly two entries are needed even for a spot with one object, which is written
            // like ["chair.png", ""].
            if (!o.is_array() || o.size() != 2) {
                return fail(at + ".options: must list two pictures");
            }
            for (std::size_t i = 0; i < 2; ++i) {
                // An empty name is a spot with one object only.
                if (!o[i].is_string() ||
                    (!o[i].get<std::string>().empty() &&
                     !engine::Resources::IsSafeName(o[i].get<std::string>()))) {
                    return fail(at + ".options[" + std::to_string(i) +
                                "]: must be a plain relative picture name or \"\"");
                }
                spot.options[i] = o[i].get<std::string>();
            }
            section.spots.push_back(std::move(spot));
        }
        out.sections.push_back(std::move(section));
    }
    return out;
}

// Both kinds of failure come back in the error text with the file's relative path in front;
// nothing is thrown for a missing file or for bad JSON.
StoreContent LoadStoreContent(const std::string& relativePath) {
    const std::string path = engine::render::FindContentFile(relativePath);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        StoreContent out;
        out.error = relativePath + " not found";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    StoreContent out = ParseStoreContent(text.str());
    if (!out.ok()) {
        out.error = relativePath + ": " + out.error;
    }
    return out;
}

bool StorePicture::InView() const {
    // Asked every frame of every store picture: the node is looked up once.
    if (!node_) {
        node_ = gameObject().GetComponent<engine::ui::UINode>();
    }
    const engine::ui::UINode* node = node_;
    if (!node || !node->visible()) {
        return false;
    }
    const engine::Rect r = node->canvasRect();
    // A rect of half a unit or less on either side counts as out of view even when its node is
    // visible.
    return r.width > 0.5f && r.height > 0.5f && node->onScreen();
}

// Acts only on a change: a held sprite in view, or no sprite out of view, is left alone, which
// makes the call cheap enough for each frame. If a load yields null, the next call in view asks
// again.
void StorePicture::Follow(bool inView) {
    if (!image) {
        return;
    }
    if (inView && !image->sprite && !file.empty()) {
        image->sprite = cache ? cache->Get(file) : engine::render::Picture::LoadWhenDrawn(file);
    } else if (!inView && image->sprite) {
        // The cache gets the sprite back so that it can be reused. The reset that follows also
        // drops it when there is no cache.
        if (cache) {
            cache->Release(std::move(image->sprite));
        }
        image->sprite.reset();
    }
}

void StorePicture::OnEnable() {
    // Held from the start, even before the layout puts it on the screen: others (the
    // item selector) take the picture of a node the moment it is shown. Only the size
    // is read until it is drawn, and the next LateUpdate lets it go if out of view.
    Follow(true);
}

// Gives the sprite back at once, without waiting for a LateUpdate to find the node out of view.
void StorePicture::OnDisable() {
    Follow(false);
}

void StorePicture::LateUpdate() {
    Follow(InView());
}

// The shutter stays until the part's scale reaches 1, so it still covers the gap around a part
// that is growing in. A part without a node counts as covered.
void ShutterFollower::LateUpdate() {
    const auto* node = gameObject().GetComponent<engine::ui::UINode>();
    const bool covered = !node || node->scale.x < 1;
    if (shutter && shutter->activeSelf() != covered) {
        shutter->SetActive(covered);
    }
}

void OutlineFollower::LateUpdate() {
    if (!outline || !spot) {
        return;
    }
    // A missing option counts as not shown, so a spot with one object is furnished by that object
    // alone.
    const bool furnished = (spot->option01 && spot->option01->activeSelf()) ||
                           (spot->option02 && spot->option02->activeSelf());
    // Equal flags mean the outline is wrong, as it must show exactly when the spot is not
    // furnished.
    if (outline->activeSelf() == furnished) {
        outline->SetActive(!furnished);
    }
}

// The scale drops to zero here and not at the next Update, so the node is not seen at its old size
// first. Playing again restarts the growth.
void GrowIn::Play() {
    elapsed_ = 0;
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->scale = {0, 0, 1};
    }
}

void GrowIn::Update() {
    // A negative elapsed time means idle, and the scale is then left for others to set.
    if (elapsed_ < 0) {
        return;
    }
    elapsed_ += world().clock().deltaTime();
    // A duration of zero or less finishes on the first update instead of dividing by zero.
    const float t = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
    // Fast at first, slow at the end: halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of
    // the full size. At t = 1 it gives exactly 1, which ShutterFollower waits for.
    const float eased = 1 - (1 - t) * (1 - t);
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->scale = {eased, eased, 1};
    }
    if (t >= 1) {
        elapsed_ = -1;
    }
}

// Nodes are added from back to front: page colour, each section's shutter and part, slabs, guide,
// pointer. The variables of ShowNewArea and the pointer's target are still null on return and are
// for the caller to set.
StoreScene BuildStoreScene(engine::SceneObject& parent, const StoreContent& content,
                           const std::string& contentFolder) {
    StoreScene s;
    engine::SceneObject& root =
        engine::ui::Node(parent, "Store", 0, 0, content.width, content.height);
    root.SetActive(false);
    s.root = &root;
    s.node = root.GetComponent<engine::ui::UINode>();
    s.pictures = std::make_shared<engine::render::PictureCache>(STORE_PICTURES_KEPT);
    const auto& cache = s.pictures;
    engine::SceneObject& view = engine::ui::Node(root, "View", 0, 0, content.width, content.height);
    view.SetActive(false);
    s.view = &view;
    // The page colour under everything: a plain fill, the cheapest thing to draw.
    engine::ui::Fill(engine::ui::Node(view, "Building", 0, 0, content.width, content.height),
                     engine::ui::palette::PAGE)
        .raycastTarget = false;
    // Resolved once, because all sections share the shutter picture and all spots share the
    // outline.
    const std::string shutter = Resolve(contentFolder, content.shutter);
    const std::string outline = Resolve(contentFolder, content.outline);
    for (const auto& section : content.sections) {
        // The shutter is a sibling of the part, not its child, since the part's zero scale would
        // otherwise shrink the shutter away as well. Made first, it lies beneath the part.
        engine::SceneObject& cover = PictureNode(view, "Shutter_" + section.areaID, section.x,
                                                 section.y, section.w, section.h, shutter, cache);
        cover.GetComponent<engine::ui::Image>()->preserveAspect = false;
        engine::SceneObject& part =
            PictureNode(view, "Area_" + section.areaID, section.x, section.y, section.w, section.h,
                        Resolve(contentFolder, section.picture), cache);
        part.GetComponent<engine::ui::Image>()->preserveAspect = false;
        auto& show = part.AddComponent<ShowNewArea>();
        show.areaID = section.areaID;
        show.ownLevelIndex = section.level;
        part.AddComponent<GrowIn>();
        part.AddComponent<ShutterFollower>().shutter = &cover;
        // Hidden until the progress reveals it.
        part.GetComponent<engine::ui::UINode>()->scale = {0, 0, 1};
        s.parts.push_back(&show);
        // Keyed by area, so a later section with the same areaID replaces the earlier centre.
        s.sectionCentres[section.areaID] = {section.x + section.w / 2, section.y + section.h / 2,
                                            0};
        for (const auto& spotData : section.spots) {
            // A spot is given by its centre, relative to its section, while nodes are placed by
            // their corner: at x = 100 with size 112, the left edge is 44.
            const float half = spotData.size / 2;
            engine::SceneObject& spot =
                engine::ui::Node(part, spotData.name, spotData.at.x - half, spotData.at.y - half,
                                 spotData.size, spotData.size);
            engine::SceneObject& empty =
                PictureNode(spot, "Outline", 0, 0, spotData.size, spotData.size, outline, cache);
            auto& option = spot.AddComponent<GameData::ItenOption>();
            auto& follower = spot.AddComponent<OutlineFollower>();
            follower.outline = &empty;
            follower.spot = &option;
            option.transform = spot.GetComponent<engine::ui::UINode>();
            engine::SceneObject* objects[2] = {nullptr, nullptr};
            for (int i = 0; i < 2; ++i) {
                if (spotData.options[i].empty()) {
                    continue;
                }
                objects[i] =
                    &PictureNode(spot, i == 0 ? "Option01" : "Option02", 0, 0, spotData.size,
                                 spotData.size, Resolve(contentFolder, spotData.options[i]), cache);
                objects[i]->SetActive(false);  // nothing until the stage is played
            }
            // An option with an empty name stays null here, and users of the spot must allow for
            // that.
            option.option01 = objects[0];
            option.option02 = objects[1];
            // A point without size, measured from the spot's corner; adding half moves the origin
            // to the spot's centre.
            engine::SceneObject& camera = engine::ui::Node(spot, "Camera", half + spotData.camera.x,
                                                           half + spotData.camera.y, 0, 0);
            option.cameraTarget = camera.GetComponent<engine::ui::UINode>();
            // The same point in the view's coordinates, taken from the content so that it holds
            // while the part is still scaled to zero. With the section at x = 40, the spot at 100
            // and a camera offset of 10, it is 150.
            s.focusPoints[option.cameraTarget] = {section.x + spotData.at.x + spotData.camera.x,
                                                  section.y + spotData.at.y + spotData.camera.y, 0};
            s.spots.push_back(&option);
        }
    }
    // The slabs between the floors, over the sections' edges.
    std::set<std::pair<float, float>> slabs;  // (y, x) of each section's bottom edge
    for (const auto& section : content.sections) {
        // Sections that share both bottom edge and left side get one slab; neighbours on the same
        // floor have different x values and get one each.
        if (slabs.insert({section.y + section.h, section.x}).second) {
            // The slab straddles the edge: for a bottom edge at 300 it covers 292 to 308.
            engine::ui::Fill(
                engine::ui::Node(view, "Slab", section.x, section.y + section.h - 8, section.w, 16),
                engine::ui::palette::TIMEOUT)
                .raycastTarget = false;
        }
    }
    if (!content.guide.empty()) {
        s.guide = &PictureNode(view, "Guide", content.guideX, content.guideY, content.guideW,
                               content.guideH, Resolve(contentFolder, content.guide), cache);
        s.guide->SetActive(false);
    }
    // Over every section, so it is never hidden behind one.
    engine::SceneObject& pointer =
        PictureNode(view, "Pointer", 0, 0, 64, 80, Resolve(contentFolder, content.pointer), cache);
    // Left active at the corner: PointerOption hides itself on Start if it has no target, and
    // moves to the spot when one is set.
    s.pointer = &pointer.AddComponent<PointerOption>();
    // Placed on the root, so switching only the view off does not deactivate the manager.
    s.manager = &root.AddComponent<GameData::ItenOptionManager>();
    return s;
}

}  // namespace UI
