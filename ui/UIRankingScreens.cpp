/*
 * Runs the ranking pages, which pass the player's choice along through shared pointer variables.
 * The chooser reads the loaded ranking model, puts theme names into it, and publishes either one
 * sub-group, which opens the ranking list, or a group, which opens the sub-group list first. Each
 * screen sets the pointer before it changes coreState, since the next page reads it in OnEnable.
 * The published pointers share ownership of the whole model, so a list stays valid when a newer
 * model arrives. BuildRankingScreens lays out the pages and their recycled rows, leaving the
 * pointer variables and the player for the caller to set.
 */
#include "ui/UIRankingScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "quiz/QuestionThemes.h"
#include "ui/BackKey.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "widgets/AlphaActive.h"
#include "widgets/RecycledList.h"

namespace UI {

namespace {

// The distance from one ranking row to the next; the row itself is 8 lower, which leaves the gap.
constexpr float ENTRY_H = 96;
constexpr float GROUP_H = 112;
constexpr float LIST_Y = 232;
constexpr float OWN_H = 96;

// Turns a missing variable, a zero value and a failed Get alike into null, so the screens have one
// case to handle.
template <class T>
std::shared_ptr<T> Held(const IntPtrVar* var) {
    if (!var || var->Value() == 0) {
        return nullptr;
    }
    try {
        return var->Get<T>();
    } catch (const std::exception&) {
        return nullptr;  // another kind of object: nothing to show
    }
}

}  // namespace

// ---- chooser ----

void UIRankingChoose::OnEnable() {
    RequireWires("UIRankingChoose", {{"groupPointer", groupPointer},
                                     {"subgroupPointer", subgroupPointer},
                                     {"rankingLoaderPtr", rankingLoaderPtr},
                                     {"coreState", coreState}});
    // The ranking may have been loaded before the page opened, so the present value is applied
    // first and the subscription then follows later ones.
    OnLoadRanking(rankingLoaderPtr ? rankingLoaderPtr->Value() : 0);
    subscriptions_.AddIf(rankingLoaderPtr, &IntPtrVar::ValueSet,
                         [this](const std::intptr_t& r) { OnLoadRanking(r); });
}

// Clearing the theme subscription also lets the next OnLoadRanking add it again, as that is done
// only while it is empty. Both handlers capture this, so neither stays registered while the page
// is off.
void UIRankingChoose::OnDisable() {
    subscriptions_.Clear();
    themeSubscription_.Clear();
}

// The number only tells whether something is loaded; the model itself is read from the variable
// with its type. Zero turns the buttons off, brings up the waiting notice and returns before the
// themes are looked at.
void UIRankingChoose::OnLoadRanking(std::intptr_t rankingPtr) {
    if (rankingPtr == 0) {
        for (auto* b : rankingButtons) {
            b->SetInteractable(false);
        }
        if (buttonThemes) {
            buttonThemes->SetInteractable(false);
        }
        if (waitAnimation) {
            waitAnimation->ShowImd();
        }
        return;
    }
    // Null when the variable holds another kind of object, and the buttons then stay off.
    ranking = Held<Ranking::Model>(rankingLoaderPtr);
    for (auto* b : rankingButtons) {
        b->SetInteractable(ranking != nullptr);
    }
    // The themes may already be there, in which case no later signal would name them.
    OnThemesLoad();
    // Once: every later publication of the themes names them again through it.
    if (themeSubscription_.Empty()) {
        themeSubscription_.AddIf(themeList, &IntPtrVar::ValueSet,
                                 [this](const std::intptr_t&) { OnThemesLoad(); });
    }
}

// Works whichever arrives first: without a ranking it returns, and OnLoadRanking calls it again
// once there is one. Without the themes the sub-groups keep the names they have, and the theme
// button opens all the same.
void UIRankingChoose::OnThemesLoad() {
    if (!ranking) {
        return;
    }
    if (const auto themes = Held<QuestionThemes>(themeList)) {
        // The names are written into the shared model itself, so the later screens read them from
        // the sub-group with no lookup of their own. An unknown theme or an empty name leaves the
        // old name in place.
        for (Ranking::Subgroup& sub : ranking->ThemeRanks.subgroups) {
            const auto theme = themes->FindTheme(sub.id);
            if (theme && theme->name && !theme->name->empty()) {
                sub.name = *theme->name;
            }
        }
    }
    if (buttonThemes) {
        buttonThemes->SetInteractable(true);
    }
    if (waitAnimation) {
        waitAnimation->SetActive(false);
    }
}

// The sub-group must be part of the current ranking, because the published pointer keeps that
// object alive and not the sub-group by itself.
void UIRankingChoose::ShowSubgroup(Ranking::Subgroup& subgroup) {
    if (!ranking || !subgroupPointer) {
        return;
    }
    // This shared_ptr points at the sub-group but shares ownership with ranking. Nothing is
    // copied, and the model lives on while the pointer is held, even after ranking is replaced.
    subgroupPointer->Set(std::shared_ptr<Ranking::Subgroup>(ranking, &subgroup));
    if (coreState) {
        *coreState = ToInt(CoreState::Ranking);
    }
}

// The same hand-over for a whole group, which leads to the sub-group list instead of straight to a
// ranking.
void UIRankingChoose::ShowGroup(Ranking::Group& group) {
    if (!ranking || !groupPointer) {
        return;
    }
    groupPointer->Set(std::shared_ptr<Ranking::Group>(ranking, &group));
    if (coreState) {
        *coreState = ToInt(CoreState::RankingGroup);
    }
}

// The null test has to come before the call, although ShowSubgroup tests too: naming the member
// already goes through the pointer. The same holds for the other click handlers.
void UIRankingChoose::OnClickGeral() {
    if (ranking) {
        ShowSubgroup(ranking->GeneralRank);
    }
}
void UIRankingChoose::OnClickPerformance() {
    if (ranking) {
        ShowSubgroup(ranking->PerformanceRank);
    }
}
void UIRankingChoose::OnClickPosition() {
    if (ranking) {
        ShowSubgroup(ranking->PositionRank);
    }
}
void UIRankingChoose::OnClickLevel() {
    if (ranking) {
        ShowGroup(ranking->LevelRanks);
    }
}
void UIRankingChoose::OnClickSubject() {
    if (ranking) {
        ShowGroup(ranking->ThemeRanks);
    }
}

// ---- sub-group list ----

void UIRankingSubButton::Configure(std::shared_ptr<Ranking::Subgroup> sub,
                                   DelegateGeneric<std::shared_ptr<Ranking::Subgroup>> click) {
    // Both are replaced together, so a reused button cannot send the sub-group of the row it
    // showed before.
    subgroup = std::move(sub);
    onClick = std::move(click);
    if (nameLabel) {
        nameLabel->SetText(subgroup ? subgroup->name : std::string());
    }
}

void UIRankingSubButton::OnClick() {
    if (onClick && subgroup) {
        onClick(subgroup);
    }
}

void UIRankingSub::OnEnable() {
    RequireWires(
        "UIRankingSub",
        {{"groupPointer", groupPointer}, {"subgroupPointer", subgroupPointer}, {"list", list}});
    // Held for as long as the rows need it, since they point into it. When there is no group the
    // title is empty, the list has no rows and the empty note shows.
    group_ = Held<Ranking::Group>(groupPointer);
    if (label) {
        label->SetText(group_ ? group_->name : std::string());
    }
    const std::size_t n = group_ ? group_->subgroups.size() : 0;
    if (empty) {
        empty->SetActive(n == 0);
    }
    if (list) {
        if (list->scroll) {
            list->scroll->ScrollToTop();
        }
        // group_ must be set by now, because BindRow reads the sub-groups from it.
        list->SetCount(n);
    }
}

// slot is the reused button, index the sub-group it now shows; either one out of range leaves the
// button as it was.
void UIRankingSub::BindRow(std::size_t slot, std::size_t index) {
    if (!group_ || slot >= buttons.size() || index >= group_->subgroups.size()) {
        return;
    }
    // Shares ownership with group_, which in turn shares it with the model, so the pointer a click
    // sends on keeps the whole ranking alive.
    buttons[slot]->Configure(
        std::shared_ptr<Ranking::Subgroup>(group_, &group_->subgroups[index]),
        DelegateGeneric<std::shared_ptr<Ranking::Subgroup>>(
            [this](const std::shared_ptr<Ranking::Subgroup>& s) { OnClick(s); }));
}

// The pointer goes first: the state change brings up the ranking page, whose OnEnable reads it.
void UIRankingSub::OnClick(const std::shared_ptr<Ranking::Subgroup>& subgroup) {
    if (!subgroupPointer || !subgroup) {
        return;
    }
    subgroupPointer->Set(subgroup);
    if (coreState) {
        *coreState = ToInt(CoreState::Ranking);
    }
}

// ---- ranking list ----

void UIRankingEntryButton::Configure(int position, int points, const std::string& playerName) {
    // position counts from 0 and is shown from 1, so the first entry reads 1.
    if (positionLabel) {
        positionLabel->SetText(std::to_string(position + 1));
    }
    if (pointsLabel) {
        pointsLabel->SetText(std::to_string(points));
    }
    if (nameLabel) {
        nameLabel->SetText(playerName);
    }
    if (medal) {
        // Gold, silver and bronze for the first three.
        static const engine::Color colours[3] = {engine::Color::FromHex(0xF5A524),
                                                 engine::Color::FromHex(0xB8C0CC),
                                                 engine::Color::FromHex(0xC8864A)};
        // The range test also guards the array index. Other places get the page colour, which a
        // reused row needs to lose an earlier medal.
        medal->color = position >= 0 && position < 3 ? colours[position] : Kit::PAGE;
    }
    if (positionLabel) {
        // On a medal the number takes the surface colour, elsewhere the normal text colour.
        positionLabel->color = position >= 0 && position < 3 ? Kit::SURFACE : Kit::TEXT;
    }
}

// Sets colour and outline in both cases, because a reused row that marked the player must lose the
// mark for another entry. The own row is mostly surface colour with a touch of the primary one.
void UIRankingEntryButton::SetOwn(bool own) {
    if (background) {
        background->color =
            own ? engine::Color::Lerp(Kit::PRIMARY, Kit::SURFACE, 0.82f) : Kit::SURFACE;
        background->outlineWidth = own ? 3.0f : 0.0f;
    }
}

void UIRanking::OnEnable() {
    RequireWires("UIRanking", {{"subgroupPointer", subgroupPointer}, {"list", list}});
    sub = Held<Ranking::Subgroup>(subgroupPointer);
    if (label) {
        label->SetText(sub ? sub->name : std::string());
    }
    const std::size_t n = sub ? sub->entries.size() : 0;
    const auto own = player ? player->Value() : nullptr;
    // An index of n means the player is not among the entries. It matches no row, since row
    // indexes stay below n.
    ownIndex_ = n;
    if (sub && own && own->Id) {
        // PlaceOf counts from 1, and anything not above 0 means not found: place 3 becomes index
        // 2.
        const int place = sub->PlaceOf(*own->Id);
        ownIndex_ = place > 0 ? static_cast<std::size_t>(place - 1) : n;
    }
    if (empty) {
        empty->SetActive(n == 0);
    }
    // Fills the pinned row, from the player's entry or else from the place stored with the list.
    // Configure adds 1 again, so a stored place of 57 is passed as 56 and reads 57.
    if (ownRow && ownIndex_ < n) {
        const Ranking::Entry& e = sub->entries[ownIndex_];
        ownRow->Configure(static_cast<int>(ownIndex_), e.points, std::string(e.name));
        ownRow->SetOwn(true);
    } else if (ownRow && sub && sub->ownPlace > 0 && own) {
        // A snapshot's list: the player is placed below its top rows.
        ownRow->Configure(sub->ownPlace - 1, sub->ownPoints, Ranking::ShortName(own->Name));
        ownRow->SetOwn(true);
    }
    if (scroll) {
        scroll->ScrollToTop();
    }
    if (list) {
        // Comes after sub and ownIndex_ are set, as BindRow uses both to fill and mark the rows.
        list->SetCount(n);
    }
    // Settles at once whether the pinned row shows, without waiting for the next frame.
    Update();
}

// Pins the player's row while their entry is scrolled out of view, or while they are placed below
// the listed entries. With 50 entries and the player at index 30, the row shows at the top of the
// list and goes away once index 30 scrolls into view.
void UIRanking::Update() {
    UIBase::Update();
    if (ownRow && list) {
        const bool below = sub && ownIndex_ >= sub->entries.size() && sub->ownPlace > 0;
        const bool pinned =
            below || (sub && ownIndex_ < sub->entries.size() && !list->OnView(ownIndex_));
        // The active state is touched only when it changes, not on each frame.
        if (ownRow->gameObject().activeSelf() != pinned) {
            ownRow->gameObject().SetActive(pinned);
        }
    }
}

void UIRanking::BindRow(std::size_t slot, std::size_t index) {
    if (!sub || slot >= buttons.size() || index >= sub->entries.size()) {
        return;
    }
    const Ranking::Entry& e = sub->entries[index];
    buttons[slot]->Configure(static_cast<int>(index), e.points, std::string(e.name));
    buttons[slot]->SetOwn(index == ownIndex_);
}

// ---- layout ----

namespace {

using namespace Kit;
namespace ui = engine::ui;
using engine::render::TextAlign;

// Builds the list's rows and the pinned row alike, so both look the same. The name ends at WIDTH -
// 176 and the points begin at WIDTH - 168, so a long name is shortened before it reaches them.
UIRankingEntryButton& EntryRow(engine::SceneObject& parent, const std::string& name, float y) {
    engine::SceneObject& row = Node(parent, name, 0, y, WIDTH, ENTRY_H - 8);
    auto& entry = row.AddComponent<UIRankingEntryButton>();
    entry.background = &Fill(row, SURFACE, ui::Shape::RoundedRect, 24);
    // The colour is set once here; SetOwn turns the outline on and off by its width.
    entry.background->outlineColor = PRIMARY;
    engine::SceneObject& disc = Node(row, "Medal", 16, 12, 64, 64);
    entry.medal = &Fill(disc, PAGE, ui::Shape::Circle);
    entry.positionLabel =
        &Text(disc, "Position", 0, 0, 64, 64, "", 26, true, TEXT, TextAlign::Center);
    entry.positionLabel->wrap = false;
    entry.positionLabel->minFontSize = 16;
    entry.nameLabel = &Text(row, "Name", 96, 0, WIDTH - 96 - 176, ENTRY_H - 8, "", 28, false, TEXT);
    entry.nameLabel->wrap = false;
    entry.nameLabel->minFontSize = 22;
    entry.nameLabel->ellipsis = true;
    entry.pointsLabel = &Text(row, "Points", WIDTH - 168, 0, 144, ENTRY_H - 8, "", 30, true, POINTS,
                              TextAlign::Right);
    entry.pointsLabel->wrap = false;
    entry.pointsLabel->minFontSize = 20;
    return entry;
}

struct ListParts {
    engine::SceneObject* viewport = nullptr;
    ui::ScrollList* scroll = nullptr;
    RecycledList* list = nullptr;
};

// Scroll list and recycled list must share one content node, so that the rows move with the
// scrolling. The caller still has to set makeRow and bindRow before the list is given a count.
ListParts ScrollArea(engine::SceneObject& page, float y, float height, float rowHeight) {
    ListParts parts;
    engine::SceneObject& viewport = Node(page, "List", MARGIN, y, WIDTH, height);
    auto& hit = Fill(viewport, engine::Color::FromHex(0xFFFFFF, 0.0f));
    hit.raycastTarget = true;  // a drag anywhere on the list scrolls it
    engine::SceneObject& content = Node(viewport, "Content", 0, 0, WIDTH, height);
    auto& scroll = viewport.AddComponent<ui::ScrollList>();
    scroll.content = content.GetComponent<ui::UINode>();
    auto& list = viewport.AddComponent<RecycledList>();
    list.scroll = &scroll;
    list.content = scroll.content;
    list.rowHeight = rowHeight;
    parts.viewport = &viewport;
    parts.scroll = &scroll;
    parts.list = &list;
    return parts;
}

// Starts hidden; the screen's OnEnable shows it when there are no rows.
engine::SceneObject& EmptyNote(engine::SceneObject& page, const std::string& text) {
    engine::SceneObject& note = Node(page, "Empty", MARGIN, 360, WIDTH, 120);
    Text(note, "Text", 0, 0, WIDTH, 120, text, 30, false, SECONDARY, TextAlign::Center);
    note.SetActive(false);
    return note;
}

}  // namespace

RankingScreens BuildRankingScreens(engine::SceneObject& screens, const Strings& strings,
                                   IntVar& coreState) {
    RankingScreens s;

    // The chooser.
    engine::SceneObject& choosePage =
        Page(screens, "RankingChooser", effects::PageTone::PrimaryTop);
    auto& chooser = choosePage.AddComponent<UIRankingChoose>();
    chooser.IDState = CoreState::RankingChooser;
    chooser.coreState = &coreState;
    s.chooser = &chooser;
    AddBack(choosePage, chooser, coreState, CoreState::Status, strings.Get("nav.back"));
    Text(choosePage, "Title", MARGIN, 144, WIDTH, 64, strings.Get("ranking.title"), 48, true, TEXT,
         TextAlign::Center);
    struct Choice {
        const char* name;
        const char* text;
        void (UIRankingChoose::*click)();
    };
    const Choice choices[] = {
        {"General", "ranking.general", &UIRankingChoose::OnClickGeral},
        {"Performance", "ranking.performance", &UIRankingChoose::OnClickPerformance},
        {"Position", "ranking.position", &UIRankingChoose::OnClickPosition},
        {"Level", "ranking.level", &UIRankingChoose::OnClickLevel},
        {"Theme", "ranking.theme", &UIRankingChoose::OnClickSubject},
    };
    float y = 256;
    for (const Choice& c : choices) {
        ButtonParts b = PrimaryButton(choosePage, c.name, y, strings.Get(c.text));
        UIRankingChoose* target = &chooser;
        // Copied because c refers to an entry of the local choices array, which is gone when the
        // button is clicked.
        auto click = c.click;
        b.button->onClick.AddListener([target, click] { (target->*click)(); });
        s.choices.push_back(b.button);
        // Kept apart from the others because OnThemesLoad switches it on, not the loop over
        // rankingButtons.
        if (std::string(c.name) == "Theme") {
            chooser.buttonThemes = b.button;
        } else {
            chooser.rankingButtons.push_back(b.button);
        }
        y += BUTTON_H + 32;
    }
    // After the loop y lies one step below the last button, so the notice moves down by itself if
    // a choice is added.
    auto& waiting = Text(choosePage, "Wait", MARGIN, y, WIDTH, 40, strings.Get("ranking.loading"),
                         24, false, SECONDARY, TextAlign::Center);
    auto& fade = waiting.gameObject().AddComponent<AlphaActive>();
    fade.graphic = &waiting;
    fade.time = 4;
    chooser.waitAnimation = &fade;

    // The sub-groups of a level or theme ranking.
    engine::SceneObject& groupPage = Page(screens, "RankingGroup", effects::PageTone::PrimaryTop);
    auto& groups = groupPage.AddComponent<UIRankingSub>();
    groups.IDState = CoreState::RankingGroup;
    groups.coreState = &coreState;
    s.groups = &groups;
    AddBack(groupPage, groups, coreState, CoreState::RankingChooser, strings.Get("nav.back"));
    groups.label =
        &Text(groupPage, "Title", MARGIN, 144, WIDTH, 64, "", 40, true, TEXT, TextAlign::Center);
    groups.label->wrap = false;
    groups.label->minFontSize = 26;
    groups.label->ellipsis = true;
    ListParts groupList = ScrollArea(groupPage, LIST_Y, CANVAS_H - LIST_Y - MARGIN, GROUP_H);
    groups.list = groupList.list;
    UIRankingSub* groupScreen = &groups;
    // Each new row is appended to buttons and BindRow finds it by slot, so slots have to be made
    // in order from 0.
    groupList.list->makeRow = [groupScreen](engine::SceneObject& content,
                                            std::size_t slot) -> engine::SceneObject& {
        ButtonParts b = PrimaryButton(content, "Row" + std::to_string(slot), 0, "", 0, WIDTH);
        b.label->fontSize = 30;
        b.label->ellipsis = true;
        auto& button = b.object->AddComponent<UIRankingSubButton>();
        button.nameLabel = b.label;
        button.button = b.button;
        UIRankingSubButton* self = &button;
        // Added once, when the row is made. OnClick reads the sub-group held at that moment, so
        // reusing the row needs no new listener.
        b.button->onClick.AddListener([self] { self->OnClick(); });
        groupScreen->buttons.push_back(&button);
        return *b.object;
    };
    groupList.list->bindRow = [groupScreen](std::size_t slot, std::size_t index) {
        groupScreen->BindRow(slot, index);
    };
    groups.empty = &EmptyNote(groupPage, strings.Get("ranking.emptyGroup"));

    // One ranking's entries.
    engine::SceneObject& listPage = Page(screens, "Ranking", effects::PageTone::PrimaryTop);
    auto& ranking = listPage.AddComponent<UIRanking>();
    ranking.IDState = CoreState::Ranking;
    ranking.coreState = &coreState;
    s.ranking = &ranking;
    // Back to where the ranking was chosen: a level's or theme's list came from the
    // sub-group screen, the others from the chooser.
    BackParts back =
        AddBack(listPage, ranking, coreState, CoreState::RankingChooser, strings.Get("nav.back"));
    ranking.label =
        &Text(listPage, "Title", MARGIN, 144, WIDTH, 64, "", 40, true, TEXT, TextAlign::Center);
    ranking.label->wrap = false;
    ranking.label->minFontSize = 26;
    ranking.label->ellipsis = true;
    // Leaves room under the list for the player's own row and a gap of 16 above it.
    const float listH = CANVAS_H - LIST_Y - MARGIN - OWN_H - 16;
    ListParts entries = ScrollArea(listPage, LIST_Y, listH, ENTRY_H);
    ranking.list = entries.list;
    ranking.scroll = entries.scroll;
    UIRanking* rankingScreen = &ranking;
    // As in the group list, the order of creation makes the slot the index into buttons.
    entries.list->makeRow = [rankingScreen](engine::SceneObject& content,
                                            std::size_t slot) -> engine::SceneObject& {
        auto& row = EntryRow(content, "Row" + std::to_string(slot), 0);
        rankingScreen->buttons.push_back(&row);
        return row.gameObject();
    };
    entries.list->bindRow = [rankingScreen](std::size_t slot, std::size_t index) {
        rankingScreen->BindRow(slot, index);
    };
    engine::SceneObject& ownHolder =
        Node(listPage, "Own", MARGIN, LIST_Y + listH + 16, WIDTH, OWN_H);
    ranking.ownRow = &EntryRow(ownHolder, "Row", 0);
    // Hidden until Update finds that the player's entry is out of view.
    ranking.ownRow->gameObject().SetActive(false);
    ranking.empty = &EmptyNote(listPage, strings.Get("ranking.empty"));

    // The way back from a list depends on how it was reached.
    BackKey* key = back.key;
    // The page entered last before the ranking sets the target. Going from the chooser through the
    // group list leaves RankingGroup; going straight from the chooser leaves RankingChooser, as
    // returning to the chooser sets it again.
    groups.onIntro.AddListener([key] { key->target = CoreState::RankingGroup; });
    chooser.onIntro.AddListener([key] { key->target = CoreState::RankingChooser; });
    return s;
}

}  // namespace UI
