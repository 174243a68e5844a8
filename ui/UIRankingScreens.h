#pragma once
// The ranking screens: the chooser with its five rankings, the list of a grouped
// ranking's sub-groups (one per level or theme), and the list of one ranking's
// entries with the player's own row marked. The chosen group or sub-group travels
// to the next screen through a pointer set before the state that shows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendVariables.h"
#include "backend/Ranking.h"
#include "framework/Delegate.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class ScrollList;
class UINode;
}  // namespace engine::ui

namespace UI {

class AlphaActive;
class RecycledList;
class Strings;

class UIRankingChoose : public UIBase {
public:
    IntPtrVar* groupPointer = nullptr;
    IntPtrVar* subgroupPointer = nullptr;
    // The question themes (QuestionThemes), which name the theme sub-groups.
    IntPtrVar* themeList = nullptr;
    IntPtrVar* rankingLoaderPtr = nullptr;
    std::shared_ptr<Ranking::Model> ranking;
    engine::ui::Button* buttonThemes = nullptr;
    AlphaActive* waitAnimation = nullptr;
    // The other four, usable once the rankings are known (optional).
    std::vector<engine::ui::Button*> rankingButtons;

    void OnLoadRanking(std::intptr_t rankingPtr);
    void OnThemesLoad();
    void OnClickGeral();
    void OnClickPerformance();
    void OnClickPosition();
    void OnClickLevel();
    void OnClickSubject();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSubgroup(Ranking::Subgroup& subgroup);
    void ShowGroup(Ranking::Group& group);

    Subscriptions subscriptions_;
    Subscriptions themeSubscription_;
};

class UIRankingSubButton : public engine::Component {
public:
    engine::ui::Label* nameLabel = nullptr;
    DelegateGeneric<std::shared_ptr<Ranking::Subgroup>> onClick;
    std::shared_ptr<Ranking::Subgroup> subgroup;
    engine::ui::Button* button = nullptr;

    void Configure(std::shared_ptr<Ranking::Subgroup> sub,
                   DelegateGeneric<std::shared_ptr<Ranking::Subgroup>> click);
    void OnClick();
};

class UIRankingSub : public UIBase {
public:
    engine::ui::Label* label = nullptr;
    IntPtrVar* groupPointer = nullptr;
    IntPtrVar* subgroupPointer = nullptr;
    // The rows, one per slot of the list.
    std::vector<UIRankingSubButton*> buttons;
    RecycledList* list = nullptr;
    // Shown when the group has no sub-group yet.
    engine::SceneObject* empty = nullptr;

    void OnClick(const std::shared_ptr<Ranking::Subgroup>& subgroup);
    // Slot `slot` shows sub-group `index` of the group shown.
    void BindRow(std::size_t slot, std::size_t index);

protected:
    void OnEnable() override;

private:
    std::shared_ptr<Ranking::Group> group_;
};

class UIRankingEntryButton : public engine::Component {
public:
    engine::ui::Label* positionLabel = nullptr;
    engine::ui::Label* pointsLabel = nullptr;
    engine::ui::Label* nameLabel = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* medal = nullptr;

    void Configure(int position, int points, const std::string& playerName);
    // The player's own row stands out.
    void SetOwn(bool own);
};

class UIRanking : public UIBase {
public:
    engine::ui::Label* label = nullptr;
    IntPtrVar* subgroupPointer = nullptr;
    std::vector<UIRankingEntryButton*> buttons;
    RecycledList* list = nullptr;
    engine::ui::ScrollList* scroll = nullptr;
    std::shared_ptr<Ranking::Subgroup> sub;
    // Whose row is marked, and the row pinned at the bottom while that one is off
    // the list's view.
    NuvPlayerObj* player = nullptr;
    UIRankingEntryButton* ownRow = nullptr;
    engine::SceneObject* empty = nullptr;

    void BindRow(std::size_t slot, std::size_t index);
    // The index of the player's own entry, or the number of entries without one.
    std::size_t OwnIndex() const { return ownIndex_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::size_t ownIndex_ = 0;
};

struct RankingScreens {
    UIRankingChoose* chooser = nullptr;
    UIRankingSub* groups = nullptr;
    UIRanking* ranking = nullptr;
    // The chooser's buttons: general, performance, position, level, theme.
    std::vector<engine::ui::Button*> choices;
};
RankingScreens BuildRankingScreens(engine::SceneObject& screens, const Strings& strings,
                                   IntVar& coreState);

}  // namespace UI
