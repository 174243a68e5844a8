/*
 * Fills a fixed set of image slots from the badge list that a pointer variable holds. Enabling
 * shows the present list at once and then listens for each new value, until disabling drops the
 * subscription. Each pass rewrites every slot, then re-centres the row if asked, and last gives
 * the animator the count.
 */
#include "ui/CurrentAreaBadges.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "gamedata/BadgesManager.h"
#include "ui/BadgePictures.h"

namespace UI {

void CurrentAreaBadges::OnEnable() {
    RequireWires("CurrentAreaBadges", {{"badgesPtrVar", badgesPtrVar}});
    // -1 means not hashed yet, so the name is hashed once and a value set beforehand is kept.
    if (IDAnimtor == -1) {
        IDAnimtor = engine::anim::Animator::StringToHash("Badge");
    }
    if (badgesPtrVar) {
        Show(badgesPtrVar->Value());
    }
    subs_.AddIf(badgesPtrVar, &IntPtrVar::ValueSet, [this](const std::intptr_t& h) { Show(h); });
}

void CurrentAreaBadges::OnDisable() {
    subs_.Clear();
}

// The handle only tells whether there is a list; the list itself is read through badgesPtrVar. A
// zero handle or a failed read leaves it null, which hides every slot and counts 0.
void CurrentAreaBadges::Show(const std::intptr_t& handle) {
    std::shared_ptr<GameData::BadgeList> list;
    if (handle != 0 && badgesPtrVar) {
        try {
            list = badgesPtrVar->Get<GameData::BadgeList>();
        } catch (const std::exception&) {
            engine::Log::Warning("CurrentAreaBadges: the badge list is not a list of badges");
        }
    }
    const std::size_t n = list ? list->size() : 0;
    for (std::size_t k = 0; k < images.size(); ++k) {
        engine::ui::Image* slot = images[k];
        if (!slot) {
            continue;
        }
        // A null entry hides its own slot without moving later badges up, and still counts in n.
        if (k < n && (*list)[k]) {
            const auto& b = *(*list)[k];
            slot->sprite = BadgePicture(b.badgeName, b.badgeSprite);
            slot->gameObject().SetActive(true);
        } else {
            slot->sprite.reset();
            slot->gameObject().SetActive(false);
        }
    }
    count_ = static_cast<int>(n);
    // Centre measures the active slots, so it has to follow the loop above.
    if (centred) {
        Centre();
    }
    if (animator) {
        animator->SetInteger(IDAnimtor, count_);
    }
}

void CurrentAreaBadges::Centre() {
    const auto* row = gameObject().GetComponent<engine::ui::UINode>();
    if (!row) {
        return;
    }
    std::vector<engine::ui::UINode*> shown;
    float width = 0;
    for (engine::ui::Image* slot : images) {
        auto* node = slot ? slot->gameObject().GetComponent<engine::ui::UINode>() : nullptr;
        if (node && slot->gameObject().activeSelf()) {
            width += (shown.empty() ? 0 : gap) + node->size().x;
            shown.push_back(node);
        }
    }
    // Three slots of 100 with gap 16 are 332 wide, so in a row of 600 they start at 134, 250 and
    // 366.
    float x = (row->size().x - width) / 2;
    for (engine::ui::UINode* node : shown) {
        const engine::Vector2 size = node->size();
        node->Place(x, (row->size().y - size.y) / 2, size.x, size.y);
        x += size.x + gap;
    }
}

}  // namespace UI
