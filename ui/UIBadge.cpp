/*
 * Presents a card when a badge handle arrives and takes it away in two timed steps. A handle set
 * on `newBadgePointer` reaches OnNewBadge, which activates the card, fills it and schedules Outro.
 * Outro, run by that timer or by a tap seen in Update, schedules Disable, which hides the card.
 * BuildBadgeCard creates the card and its holder, but leaves the shared variables and the theme
 * callback to its caller.
 */
#include "ui/UIBadge.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "gamedata/Badge.h"
#include "ui/BadgePictures.h"
#include "ui/ParticleBurst.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

// The timers find these steps by name, so the names must match the strings given to Invoke,
// CancelInvoke and IsInvoking.
UIBadge::UIBadge() {
    RegisterOperation("Outro", [this] { Outro(); });
    RegisterOperation("Disable", [this] { Disable(); });
}

engine::SceneObject& UIBadge::Root() const {
    return cardRoot ? *cardRoot : gameObject();
}

bool UIBadge::cardShowing() const {
    return Root().activeSelf();
}

void UIBadge::Init() {
    // Cleared first so that a second Init does not subscribe twice. The variables must be assigned
    // before this runs, as it subscribes to those it finds now.
    subs_.Clear();
    subs_.AddIf(newBadgePointer, &IntPtrVar::ValueSet,
                [this](const std::intptr_t& p) { OnNewBadge(p); });
    subs_.AddIf(onNewTheme, &Callback::Event, [this] { OnNewTheme(); });
    // Without a separate root, Root() is the component's own object, and hiding it here would
    // switch the component off too.
    if (cardRoot) {
        cardRoot->SetActive(false);
    }
}

void UIBadge::OnDestroy() {
    subs_.Clear();
}

void UIBadge::OnEnable() {
    OnNewTheme();
}

void UIBadge::OnNewTheme() {
    if (!particles) {
        return;
    }
    const engine::Color a = primaryColor ? primaryColor->Value() : Kit::POINTS;
    const engine::Color b = secondaryColor ? secondaryColor->Value() : Kit::POINTS;
    // Runs from the primary colour at 0 to the secondary at 1, opaque throughout; a missing
    // variable gives POINTS for its end.
    engine::Gradient g;
    g.colorKeys = {{{a.r, a.g, a.b, 1}, 0}, {{b.r, b.g, b.b, 1}, 1}};
    g.alphaKeys = {{1, 0}, {1, 1}};
    particles->startColor = g;
}

void UIBadge::OnNewBadge(const std::intptr_t& pointer) {
    std::shared_ptr<const GameData::Badge> badge;
    if (pointer != 0 && newBadgePointer) {
        try {
            badge = newBadgePointer->Get<GameData::Badge>();
        } catch (const std::exception&) {
            engine::Log::Warning("UIBadge: the new badge is not a badge");
        }
    }
    // A zero handle, or one whose Get threw, ends here before anything changes, so a card already
    // showing keeps its content and timers.
    if (!badge) {
        return;
    }
    Root().SetActive(true);
    showTime = world().clock().time();
    // Drops the steps left from an earlier badge. If this one comes 0.4 seconds after an Outro,
    // the old Disable would otherwise hide it 0.6 seconds later.
    CancelInvoke("Disable");
    CancelInvoke("Outro");
    if (animator) {
        animator->SetTrigger("Play");
        // A "Stop" still pending from the last Outro could end the new showing at once.
        animator->ResetTrigger("Stop");
    }
    if (card) {
        card->sprite = BadgePicture(badge->badgeName, badge->badgeCardTexture);
        // Without its picture the plain medal under it shows.
        card->gameObject().SetActive(card->sprite != nullptr);
    }
    if (nameLabel) {
        nameLabel->SetText(badge->badgeName);
    }
    OnNewTheme();
    if (particles) {
        particles->Play();
    }
    onIntro.Invoke();
    // With the default 4 seconds, Outro runs at 4 and Disable at 5; a tap at 2 brings Disable
    // forward to 3.
    Invoke("Outro", animationTime);
}

void UIBadge::Outro() {
    if (animator) {
        animator->SetTrigger("Stop");
    }
    onOutro.Invoke();
    Invoke("Disable", HIDE_AFTER_OUTRO);
}

void UIBadge::Disable() {
    if (card) {
        // The card picture is large; it is read again for the next badge.
        card->sprite.reset();
    }
    Root().SetActive(false);
}

void UIBadge::Update() {
    // A pending Disable means Outro has already run; without this check each further tap would
    // raise onOutro again and schedule another Disable.
    if (!cardShowing() || IsInvoking("Disable")) {
        return;
    }
    if (world().clock().time() - showTime > SKIP_AFTER && engine::ui::Input::GetPointerDown()) {
        // The timer's Outro must go first, or it would run a second time after the one started by
        // the tap.
        CancelInvoke("Outro");
        Outro();
    }
}

BadgeCard BuildBadgeCard(engine::SceneObject& overlays, const Strings& strings) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    BadgeCard c;
    // The component lives on a holder that stays active, so the card's own object
    // can come and go while it keeps listening and counting.
    engine::SceneObject& holder = overlays.CreateChild("BadgeHolder");
    holder.AddComponent<ui::UINode>().Stretch();
    engine::SceneObject& root = overlays.CreateChild("BadgeCard");
    root.AddComponent<ui::UINode>().Stretch();
    // Dims what is behind and takes the taps, so none goes through to the screen.
    Fill(root, engine::Color{0.12f, 0.14f, 0.19f, 0.6f}).raycastTarget = true;
    const float cw = 560, ch = 720;
    engine::SceneObject& cardObj = Card(root, "Card", (CANVAS_W - cw) / 2, 240, cw, ch);
    AddParticleBurst(cardObj, 36, 18);
    auto* burst = cardObj.GetComponent<ParticleBurst>();
    Text(cardObj, "Title", 32, 40, cw - 64, 56, strings.Get("badge.title"), 36, true, TEXT,
         TextAlign::Center)
        .wrap = false;
    // Centred in the card: (560 - 320) / 2 leaves 120 on each side.
    const float pic = 320;
    engine::SceneObject& medal = Node(cardObj, "Medal", (cw - pic) / 2, 128, pic, pic);
    // The medal drawn under the picture: what shows when a badge has none.
    auto& rim = Fill(medal, POINTS, ui::Shape::Circle);
    rim.raycastTarget = false;
    engine::SceneObject& picObj = Node(medal, "Picture", 0, 0, pic, pic);
    auto& picture = Fill(picObj, engine::Color::White());
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    auto& name = Text(cardObj, "Name", 32, 480, cw - 64, 96, "", 36, true, TEXT, TextAlign::Center);
    name.minFontSize = 26;
    name.ellipsis = true;
    Text(cardObj, "Hint", 32, 600, cw - 64, 64, strings.Get("badge.hint"), 24, false, SECONDARY,
         TextAlign::Center);

    // No animator is assigned here, so the card comes and goes through its root's active state
    // alone.
    auto& badge = holder.AddComponent<UIBadge>();
    badge.card = &picture;
    badge.nameLabel = &name;
    badge.cardRoot = &root;
    badge.particles = burst;
    c.root = &root;
    c.badge = &badge;
    return c;
}

}  // namespace UI
