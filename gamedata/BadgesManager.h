#pragma once
// Keeps the badges earned in the current area and announces one the player has
// just earned. A badge is announced only for a stage the player completed while it
// was current (the stage a quiz ended on, when the quiz's end is wired): a restore,
// a level selection, a reset or the same stage set again never announce one, and a badge already
// listed is never announced twice. The last stage of an area is announced too, when play moves on
// to the next area.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "gamedata/Area.h"
#include "gamedata/Badge.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/Stage.h"

namespace GameData {

// What badgeList refers to.
using BadgeList = std::vector<std::shared_ptr<const Badge>>;

class BadgesManager : public engine::Component {
public:
    AreaVar* currentArea = nullptr;
    StageVar* currentStage = nullptr;
    std::shared_ptr<Stage> oldStage;
    IntPtrVar* badgeList = nullptr;
    IntPtrVar* badge = nullptr;
    // Optional: the end of a quiz. When wired, only the stage a quiz ended on can earn
    // its badge, so a save restored onto the current stage never announces one.
    Callback* quizEnd = nullptr;
    // Shared with whoever reads badgeList; rebuilt in place.
    std::shared_ptr<BadgeList> badges = std::make_shared<BadgeList>();

    void OnAreaSet(const std::shared_ptr<Area>& newArea);
    void OnStageSet(const std::shared_ptr<Stage>& newStage);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The badge of the old stage when the player completed it while it was current.
    std::shared_ptr<const Badge> EarnedOnOldStage() const;
    bool Listed(const std::shared_ptr<const Badge>& b) const;
    void PublishList();
    void Announce(const std::shared_ptr<const Badge>& b);

    bool oldStageWasComplete_ = false;
    std::weak_ptr<Stage> playedStage_;
    Subscriptions subs_;
};

}  // namespace GameData
