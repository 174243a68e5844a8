/*
 * Builds the store scene and the area progression screen and connects them to the game's
 * variables. Everything that moves the view writes to one point, the focus in StoreParts, which
 * the camera has as its target: an item pick, a dialog shot or the status page's current area.
 * Changes of the core state decide when the store is visible and when new parts are revealed. If
 * the content cannot be loaded, only the area progression screen is wired and the pages keep their
 * looks.
 */
#include "app/StoreWiring.h"

#include "effects/UIVertexColorGradient.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "gamedata/ItenOptionManager.h"
#include "ui/PointerOption.h"
#include "ui/ShowNewArea.h"
#include "ui/UIDialog.h"

namespace app {

namespace {

using UI::CoreState;

// Applied both on each state change and once at the end of the build, so the two cannot disagree.
bool ShowsStore(std::int32_t state) {
    return state == UI::ToInt(CoreState::Status) || state == UI::ToInt(CoreState::Dialog) ||
           state == UI::ToInt(CoreState::AreaProgression);
}

}  // namespace

std::unique_ptr<StoreParts> BuildStore(engine::World& world, engine::SceneObject& screens,
                                       const UI::Strings& strings, const StoreChannels& ch,
                                       int sortOrder) {
    auto parts = std::make_unique<StoreParts>();
    // The listeners below capture this raw pointer. It stays valid when the unique_ptr is handed
    // to the caller, because the parts themselves do not move.
    StoreParts* p = parts.get();

    UI::AreaProgressionAssets assets;
    assets.itenOptions = &p->itenOptions;
    assets.currentStage = ch.currentStage;
    assets.cameraTarget = &p->cameraTarget;
    assets.pointerTarget = &p->pointerTarget;
    assets.itenOptionToShow = &p->itenOptionToShow;
    assets.option01 = &p->option01;
    assets.option02 = &p->option02;
    // Built before the content is loaded, so that the screen exists even when the store does not.
    p->areaProgression = UI::BuildAreaProgressionScreen(screens, strings, *ch.coreState, assets);
    if (Callback* save = ch.saveEvent) {
        // The pick is progress: saved as soon as it is made.
        p->areaProgression.screen->onPicked.AddListener([save] { save->Rise(); });
    }

    const UI::StoreContent content = UI::LoadStoreContent();
    if (!content.ok()) {
        // The game plays on without the store; the area progression screen goes on
        // as it does for a stage without a spot.
        p->error = content.error;
        engine::Log::Warning("Store: " + content.error + "; playing without the store");
        // Leaving here also skips the veils and the hiding of backdrops further down, so the pages
        // keep their own backgrounds.
        return parts;
    }

    auto& canvasObject = world.CreateObject("StoreView");
    canvasObject.AddComponent<engine::ui::Canvas>().sortOrder = sortOrder;
    canvasObject.AddComponent<engine::ui::UINode>().Stretch();
    p->scene = UI::BuildStoreScene(canvasObject, content);
    UI::StoreScene& scene = p->scene;
    auto& camera = canvasObject.AddComponent<UI::DialogCamera>();
    camera.target = &p->focus;
    camera.backdrop = scene.node;
    // The view starts at half the store's width and at its full height: a 1000 by 800 store gives
    // the point 500, 800.
    p->focus = {content.width / 2, content.height, 0};

    auto* manager = scene.manager;
    // The same variable was given to the area progression screen above, which is how both work on
    // one set of spots.
    manager->itenOptionsIDDictionary = &p->itenOptions;
    manager->onDataLoad = ch.onDataLoaded;
    manager->levels = ch.levels;
    manager->currentLevelIndex = ch.currentLevelIndex;
    manager->currentStoreEvent = ch.storeEvent;
    for (UI::ShowNewArea* part : scene.parts) {
        part->currentLevel = ch.currentLevel;
        part->currentArea = ch.currentArea;
        part->currentEvent = ch.storeEvent;
        part->currentLevelIndex = ch.currentLevelIndex;
        // May be null for a part without the animation; the listener checks for it.
        auto* grow = part->gameObject().GetComponent<UI::GrowIn>();
        part->onAnimate.AddListener([part, grow] {
            // A reveal plays once; later showings of the same new area keep it.
            if (grow && !part->shown()) {
                grow->Play();
            }
        });
    }
    scene.pointer->target = &p->pointerTarget;
    // Activated only after the manager, the parts and the pointer have their variables.
    scene.root->SetActive(true);

    auto revealParts = [p] {
        for (UI::ShowNewArea* part : p->scene.parts) {
            part->Show();
        }
    };
    p->areaProgression.screen->onIntro.AddListener(revealParts);
    // A target that is not among the focus points leaves the camera where it was.
    p->cameraTarget.ValueSet +=
        Delegate<engine::anim::Animatable*>([p](engine::anim::Animatable* const& target) {
            const auto it = p->scene.focusPoints.find(target);
            if (it != p->scene.focusPoints.end()) {
                p->focus = it->second;
            }
        });
    if (ch.dialogCamera) {
        Vector3Var* shots = ch.dialogCamera;
        shots->ValueSet +=
            Delegate<engine::Vector3>([p](const engine::Vector3& at) { p->focus = at; });
    }
    AreaVar* area = ch.currentArea;
    IntVar* state = ch.coreState;
    // Visibility and the guide are updated for each new state; the reveal and the move to the
    // current area follow only for the status page.
    state->ValueChange += Delegate<std::int32_t>([p, area, revealParts](const std::int32_t& s) {
        p->scene.view->SetActive(ShowsStore(s));
        if (p->scene.guide) {
            p->scene.guide->SetActive(s == UI::ToInt(CoreState::Dialog));
        }
        if (s != UI::ToInt(CoreState::Status)) {
            return;
        }
        revealParts();
        // The status page looks at the area being played.
        const auto current = area ? area->Value() : nullptr;
        // With no current area, or one the scene has no section for, the search ends at end() and
        // the focus stays put.
        const auto it =
            current ? p->scene.sectionCentres.find(current->ID) : p->scene.sectionCentres.end();
        if (it != p->scene.sectionCentres.end()) {
            p->focus = it->second;
        }
    });
    // The listener above runs only on a change, so the state already in force is applied by hand.
    p->scene.view->SetActive(ShowsStore(state->Value()));

    // A missing page, or one without a gradient background, is skipped and gets no veil.
    for (const auto& through : ch.seeThroughPages) {
        engine::SceneObject* page = through.page;
        auto* gradient = page ? page->GetComponent<UIVertexColorGradient>() : nullptr;
        if (!gradient) {
            continue;
        }
        gradient->SetEnabled(false);
        // Still catches the presses the page background caught.
        auto& veil = page->CreateChild("StoreVeil");
        veil.AddComponent<engine::ui::UINode>().Stretch();
        veil.AddComponent<engine::ui::Image>().color =
            engine::Color::FromHex(0xF4F6FA, through.veil);
        // Placed first among the children so that it comes before the page's own content and does
        // not cover it.
        veil.SetSiblingIndex(0);
    }
    // Hidden only now that the store is there to take their place; null entries are allowed.
    for (engine::SceneObject* backdrop : ch.replacedBackdrops) {
        if (backdrop) {
            backdrop->SetActive(false);
        }
    }
    return parts;
}

}  // namespace app
