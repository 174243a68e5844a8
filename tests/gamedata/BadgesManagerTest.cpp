// The badges of the current area and the announcement of a badge just earned, driven by the
// game's own progression: what is announced, and what never is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgressionRig.h"
#include "TreeBuilders.h"
#include "gamedata/BadgesManager.h"

using namespace GameData;
using GameDataTest::MakeLevel;
using GameDataTest::ProgressionRig;

namespace {

std::shared_ptr<Badge> MakeBadge(const std::string& name) {
    auto b = std::make_shared<Badge>();
    b->assetName = name;
    b->badgeName = name;
    return b;
}

// Four levels of two areas; area 0 has three stages, area 1 two. Badges sit on the second
// and third stage of area 0 and on the last stage of area 1.
std::vector<std::shared_ptr<Level>> Levels() {
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) {
        auto l =
            MakeLevel("L" + std::to_string(i), {{{1}, {1}, {1}}, {{1}, {1}}}, 10, 20, 30, 0.5f);
        l->areas[0]->stages[1]->badge = MakeBadge("L" + std::to_string(i) + "-a0s1");
        l->areas[0]->stages[2]->badge = MakeBadge("L" + std::to_string(i) + "-a0s2");
        l->areas[1]->stages[1]->badge = MakeBadge("L" + std::to_string(i) + "-a1s1");
        levels.push_back(l);
    }
    return levels;
}

struct BadgeRig {
    // Before the rig, whose world's components listen to them until it goes.
    IntPtrVar badgeList, badge;
    Callback quizEnd;
    ProgressionRig rig{Levels()};
    std::vector<std::string> announced;
    BadgesManager* manager = nullptr;

    explicit BadgeRig(bool wireQuizEnd = true) {
        rig.Load(0, 0, 0);
        auto& o = rig.world.CreateObject("Badges");
        o.SetActive(false);
        manager = &o.AddComponent<BadgesManager>();
        manager->currentArea = &rig.progress.area;
        manager->currentStage = &rig.progress.stage;
        manager->badgeList = &badgeList;
        manager->badge = &badge;
        manager->quizEnd = wireQuizEnd ? &quizEnd : nullptr;
        badge.ValueSet += DelegateGeneric<std::intptr_t>([this](const std::intptr_t& h) {
            if (h != 0) {
                announced.push_back(badge.Get<Badge>()->badgeName);
            }
        });
        o.SetActive(true);
    }

    // A quiz on the current stage: its end, then the progression's move.
    void Play(int right = 1000) {
        quizEnd.Rise();
        rig.PlayStage(right);
    }

    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& b : *badgeList.Get<BadgeList>()) {
            names.push_back(b->badgeName);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(BadgesManagerTest, EnteringAnAreaListsTheBadgesOfItsCompleteStagesInOrderAndAnnouncesNone) {
    BadgeRig r;
    auto extra = MakeLevel("X", {{{1}, {1}, {1}, {1}}});
    auto& four = *extra->areas[0];
    four.stages[0]->badge = MakeBadge("first");
    four.stages[2]->badge = MakeBadge("third");
    four.stages[3]->badge = MakeBadge("fourth");
    four.stages[0]->SetComplete(true);
    four.stages[2]->SetComplete(true);
    r.rig.progress.area.Value(extra->areas[0]);
    EXPECT_EQ(r.Listed(), (Names{"first", "third"}));
    EXPECT_TRUE(r.announced.empty());
}

TEST(BadgesManagerTest, AStageFinishedInPlayIsAnnouncedOnceWhenPlayMovesOn) {
    struct Case {
        const char* name;
        int stagesToPlay;
        Names announced;
        Names listedAfter;
    };
    const Case cases[] = {
        {"a stage without a badge", 1, {}, {}},
        {"a badge in the middle of the area", 2, {"L0-a0s1"}, {"L0-a0s1"}},
        // The area's last stage is announced when the next area is entered; the list is
        // then the new area's.
        {"the last stage of the area", 3, {"L0-a0s1", "L0-a0s2"}, {}},
        {"the last stage of the level", 5, {"L0-a0s1", "L0-a0s2", "L0-a1s1"}, {}},
    };
    for (const auto& c : cases) {
        for (const bool wired : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (wired ? ", the quiz's end wired" : ""));
            BadgeRig r(wired);
            for (int i = 0; i < c.stagesToPlay; ++i) {
                r.Play();
            }
            EXPECT_EQ(r.announced, c.announced);
            EXPECT_EQ(r.Listed(), c.listedAfter);
        }
    }
}

TEST(BadgesManagerTest, NoBadgeIsAnnouncedWithoutAStageFinishedWhileItWasCurrent) {
    struct Case {
        const char* name;
        std::function<void(BadgeRig&)> act;
    };
    const Case cases[] = {
        {"a restore onto a position past complete stages",
         [](BadgeRig& r) {
             r.rig.level(0).areas[0]->stages[0]->Fill();
             r.rig.level(0).areas[0]->stages[1]->Fill();
             r.rig.Load(0, 0, 2);
         }},
        {"a restore of the same position twice",
         [](BadgeRig& r) {
             r.rig.level(0).areas[0]->stages[1]->Fill();
             r.rig.Load(0, 0, 1);
             r.rig.Load(0, 0, 2);
         }},
        {"the same stage set twice after it was finished elsewhere",
         [](BadgeRig& r) {
             const auto s = r.rig.level(0).areas[0]->stages[1];
             r.rig.progress.stage.Value(s);
             r.rig.progress.stage.Value(s);
         }},
        {"a stage left before it was finished",
         [](BadgeRig& r) {
             r.rig.progress.stage.Value(r.rig.level(0).areas[0]->stages[1]);
             r.rig.progress.stage.Value(r.rig.level(0).areas[0]->stages[2]);
         }},
        {"a level selection",
         [](BadgeRig& r) {
             r.rig.level(0).areas[0]->stages[1]->Fill();
             r.rig.progress.maxLevel.Value(1);
             r.rig.progress.levelSelect.Rise(1);
             r.rig.progress.levelSelect.Rise(0);
         }},
        {"a save restored onto the stage being played",
         [](BadgeRig& r) {
             r.rig.progress.stage.Value(r.rig.level(0).areas[0]->stages[1]);
             // The save writes the counters into the level tree, then the position.
             r.rig.level(0).areas[0]->stages[0]->Fill();
             r.rig.level(0).areas[0]->stages[1]->Fill();
             r.rig.Load(0, 0, 2);
         }},
        {"a reset of the level being played",
         [](BadgeRig& r) {
             r.Play();
             r.rig.progress.levelSelectAndReset.Rise(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BadgeRig r;
        c.act(r);
        EXPECT_TRUE(r.announced.empty()) << r.announced.front();
    }
}

TEST(BadgesManagerTest, AFinishedStageSetAgainIsNotAnnouncedTwice) {
    BadgeRig r;
    r.Play();
    r.Play();  // finishes the badge's stage; the next is set
    ASSERT_EQ(r.announced, (Names{"L0-a0s1"}));
    // Back to the badge's stage and on again, as a replay of the same stage could.
    const auto badgeStage = r.rig.level(0).areas[0]->stages[1];
    const auto next = r.rig.progress.stage.Value();
    r.rig.progress.stage.Value(badgeStage);
    r.rig.progress.stage.Value(next);
    EXPECT_EQ(r.announced, (Names{"L0-a0s1"}));
    EXPECT_EQ(r.Listed(), (Names{"L0-a0s1"}));
}

TEST(BadgesManagerTest, AMissedPassMarkAnnouncesNothingForTheStagesItClears) {
    BadgeRig r;
    for (int i = 0; i < 5; ++i) {
        r.Play(0);  // nothing right: the level is missed at its end
    }
    EXPECT_EQ(r.rig.gameOvers, 1);
    // A stage counts as finished whatever its score, so the first area's badges came as
    // play moved on; the last stage, cleared by the repack, never is announced.
    EXPECT_EQ(r.announced, (Names{"L0-a0s1", "L0-a0s2"}));
    EXPECT_TRUE(r.Listed().empty());
}
