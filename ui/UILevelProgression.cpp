/*
 * Builds the map of a level's areas, a winding column of numbered rings, and refreshes it each
 * time its page is enabled. The builder lays out one path per scene-progression level up front,
 * all in the same scrolling content, and records the paths and their area marks in the screen
 * component. On enabling, the component reads the current level and area from the shared variables
 * and uses those records to pick the path, the locks and the scroll position. Ring fill, area name
 * and completion mark are handed to per-area components instead. The two buttons go back to the
 * caller with no handler attached here.
 */
#include "ui/UILevelProgression.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"
#include "ui/AreaMapItems.h"
#include "ui/JourneyLook.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "widgets/NumberCurves.h"

namespace UI {

// Share of the list that lies before the given area: index 2 of 5 areas gives 0.4. With an index
// below the count the result stays under 1, since the last of 5 gives 0.8. An empty level gives 0,
// which avoids dividing by zero.
float UILevelProgression::ScrollPosition(int areaIndex, std::size_t areaCount) {
    if (areaCount == 0) {
        return 0;
    }
    return static_cast<float>(areaIndex) / static_cast<float>(areaCount);
}

// Works only on what the builder recorded in paths and nodes, so a level that was not in the
// builder's list gets its title but no path. The page is brought up to date here alone; a change
// of level or area while it is showing has no effect until the next enabling.
void UILevelProgression::OnEnable() {
    const auto level = currentLevel ? currentLevel->Value() : nullptr;
    // No level, or a level of another progression type, has no map, so the screen reports itself
    // complete at once and leaves its contents untouched.
    if (!level || level->progressionType != GameData::ProgressionType::SceneProgression) {
        onComplete.Invoke();
        return;
    }
    // The paths overlap at the top of the same content, so exactly the current level's path may be
    // active. Levels are matched by shared pointer, not by ID or name.
    for (const auto& path : paths) {
        if (path.root) {
            path.root->SetActive(path.level == level);
        }
    }
    const auto area = currentArea ? currentArea->Value() : nullptr;
    for (const auto& node : nodes) {
        // The index was stored when the page was built; the bound check skips a node if the level
        // now holds fewer areas.
        if (node.level != level || node.areaIndex >= level->areas.size()) {
            continue;
        }
        const auto& a = level->areas[node.areaIndex];
        const bool current = a == area;
        // Open: finished, begun, or the one to play now.
        const bool open = current || a->IsComplete() || a->AreaInProgress();
        if (node.lock) {
            node.lock->SetActive(!open);
        }
        if (node.here) {
            node.here->SetActive(current);
        }
    }
    if (title) {
        title->SetText(level->levelName);
    }
    // Levels already warned about are remembered by address, so showing the same empty level again
    // logs nothing new.
    if (level->areas.empty() &&
        std::find(reported_.begin(), reported_.end(), level.get()) == reported_.end()) {
        reported_.push_back(level.get());
        engine::Log::Warning("Level map: the level \"" + level->levelName +
                             "\" has no areas; the map shows none");
    }
    if (empty) {
        empty->SetActive(level->areas.empty());
    }
    // Without an index variable the position is that of the first area.
    if (list) {
        list->SetVerticalNormalizedPosition(
            ScrollPosition(currentAreaIndex ? currentAreaIndex->Value() : 0, level->areas.size()));
    }
}

// Expects the channels to be filled already, since their pointers are copied into the components.
// Areas are laid out once from the lists as they are now; areas added to a level later get no
// ring.
LevelMapScreen BuildLevelMapScreen(engine::SceneObject& screens, const Strings& strings,
                                   const std::vector<std::shared_ptr<GameData::Level>>& levels,
                                   const LevelMapChannels& channels) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    LevelMapScreen s;
    engine::SceneObject& page = Page(screens, "LevelProgression");
    s.page = &page;

    auto& title = Text(page, "Title", MARGIN, 56, WIDTH, 64, "", 40, true, TEXT, TextAlign::Center);
    title.wrap = false;
    title.minFontSize = 28;
    title.ellipsis = true;

    // One dot per level, lit up to the current one.
    const float dot = 24, dotGap = 24;
    // Half the row's width is taken from the canvas centre, so the dots stay centred for any
    // number of levels.
    LevelDots(page, "Dots", CANVAS_W / 2 - LevelDotsWidth(levels.size(), dot, dotGap) / 2, 136,
              levels.size(), dot, dotGap, channels.totalLevels, channels.currentLevelIndex);

    // The path, in a list that scrolls when a level has more areas than fit.
    const float listTop = 192, listH = CANVAS_H - listTop - 2 * BUTTON_H - 3 * MARGIN - 32;
    engine::SceneObject& listObj = Node(page, "Map", 0, listTop, CANVAS_W, listH);
    auto& list = listObj.AddComponent<ui::ScrollList>();
    const float ring = 176, rowH = 248;
    // One content serves all levels, so the longest sets its height: 6 areas need 6 * 248 = 1488.
    // It is never shorter than the list itself, and a null level counts as 0 areas.
    std::size_t most = 1;
    for (const auto& l : levels) {
        most = std::max(most, l ? l->areas.size() : 0);
    }
    engine::SceneObject& content =
        Node(listObj, "Content", 0, 0, CANVAS_W, std::max(listH, static_cast<float>(most) * rowH));
    list.content = content.GetComponent<ui::UINode>();

    auto& emptyText = Text(page, "Empty", MARGIN, listTop + 64, WIDTH, 120,
                           strings.Get("map.empty"), 30, false, SECONDARY, TextAlign::Center);
    emptyText.minFontSize = 24;
    emptyText.gameObject().SetActive(false);

    auto& screen = page.AddComponent<UILevelProgression>();
    screen.empty = &emptyText.gameObject();
    screen.IDState = CoreState::LevelProgression;
    screen.coreState = channels.coreState;
    screen.currentLevel = channels.currentLevel;
    screen.currentArea = channels.currentArea;
    screen.currentAreaIndex = channels.currentAreaIndex;
    screen.list = &list;
    screen.title = &title;
    s.screen = &screen;

    for (std::size_t li = 0; li < levels.size(); ++li) {
        const auto& level = levels[li];
        if (!level || level->progressionType != GameData::ProgressionType::SceneProgression) {
            continue;
        }
        // The name uses the position in the full list, so skipped levels leave gaps in the
        // numbering.
        engine::SceneObject& path = Node(content, "Level" + std::to_string(li), 0, 0, CANVAS_W,
                                         static_cast<float>(level->areas.size()) * rowH);
        // Shown by the screen for its level only: an item resolves its area in the
        // level current when it first shows.
        path.SetActive(false);
        screen.paths.push_back({level, &path});
        for (std::size_t ai = 0; ai < level->areas.size(); ++ai) {
            const auto& area = level->areas[ai];
            // A path that winds: left, right, left.
            const float x = ai % 2 == 0 ? 120.0f : CANVAS_W - 120.0f - ring;
            // Area 2 starts at 2 * 248 + 16 = 512; a 176 ring in a 248 row leaves 72 between
            // rings.
            const float y = static_cast<float>(ai) * rowH + 16;
            engine::SceneObject& item = Node(path, "Area" + std::to_string(ai), x, y, ring, ring);
            engine::SceneObject& track = Node(item, "Track", 0, 0, ring, ring);
            auto& trackRing = Fill(track, engine::Color::Lerp(area->secondaryColor, SURFACE, 0.4f),
                                   ui::Shape::Ring);
            trackRing.ringThickness = 20;
            engine::SceneObject& fillObj = Node(item, "Fill", 0, 0, ring, ring);
            auto& fillRing = Fill(fillObj, area->primaryColor, ui::Shape::Ring);
            fillRing.ringThickness = 20;
            fillRing.fillMethod = ui::FillMethod::Radial360;
            fillRing.fillAmount = 0;
            auto& fill = fillObj.AddComponent<ImageFillCA>();
            fill.image = &fillRing;
            fill.curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
            Text(item, "Number", 0, 0, ring, ring, std::to_string(ai + 1), 56, true, TEXT,
                 TextAlign::Center)
                .wrap = false;
            engine::SceneObject& done = Node(item, "Done", ring - 56, 0, 56, 56);
            Fill(done, CORRECT, ui::Shape::Circle);
            Text(done, "Icon", 0, 0, 56, 56, CHECK, 32, true, SURFACE, TextAlign::Center).wrap =
                false;
            done.SetActive(false);
            // Centred on the ring: 176 / 2 - 40 = 48 on each side of the 80 wide icon.
            engine::SceneObject& lock = LockIcon(item, "Lock", ring / 2 - 40, ring / 2 - 40, 80);
            engine::SceneObject& here = Node(item, "Here", -24, ring - 64, 72, 72);
            auto& hereFill = Fill(here, PRIMARY, ui::Shape::Circle);
            hereFill.outlineWidth = 4;
            hereFill.outlineColor = SURFACE;
            Text(here, "Icon", 0, 0, 72, 72, "\u2605", 36, true, SURFACE, TextAlign::Center).wrap =
                false;
            // The name takes the side the ring leaves free, 24 away from it: right of an even
            // area's ring, or from the left margin up to an odd one's.
            const float labelX = ai % 2 == 0 ? x + ring + 24 : MARGIN;
            auto& label = Text(path, "Area" + std::to_string(ai) + "Name", labelX, y + 40,
                               CANVAS_W - ring - 120 - 24 - MARGIN, 96, "", 30, true, TEXT,
                               ai % 2 == 0 ? TextAlign::Left : TextAlign::Right);
            label.minFontSize = 24;
            label.ellipsis = true;

            auto& progress = item.AddComponent<UIAreaProgression>();
            progress.currentLevel = channels.currentLevel;
            progress.areaID = area->ID;
            progress.label = &label;
            progress.fill = &fill;
            progress.completeMark = &done;
            auto& trip = item.AddComponent<UIAreaTrip>();
            trip.currentLevel = channels.currentLevel;
            trip.currentArea = channels.currentArea;
            trip.areaID = area->ID;
            trip.completedMark = &done;
            // Ties the lock and the "here" mark to their level and area index, which is how
            // OnEnable finds them again.
            screen.nodes.push_back({level, ai, &lock, &here});
            s.items.push_back(&progress);
        }
    }

    ButtonParts next = PrimaryButton(page, "Next", CANVAS_H - 2 * MARGIN - 2 * BUTTON_H - 16,
                                     strings.Get("map.play"));
    s.next = next.button;
    s.nextLabel = next.label;
    ButtonParts back =
        SecondaryButton(page, "Back", CANVAS_H - 2 * MARGIN - BUTTON_H, strings.Get("common.back"));
    s.back = back.button;
    return s;
}

}  // namespace UI
