/*
 * Builds a page of level cards and decides what a tap on a card may do. The builder makes one card
 * per level and hands its button the shared variables, callbacks and texts. On enable, a button
 * works out whether its level is open and whether it is the one being played, and a later tap acts
 * on that stored answer. A tap that gets through opens a choice pop-up, whose answer can raise a
 * callback with the level's index and then fire onSubmit.
 */
#include "ui/UILevelSelector.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/JourneyLook.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/UIChoicePopUp.h"

namespace UI {

// Reads the variables once, so ready and done keep their values until the next enable. Levels up
// to and including maxLevel are open: with maxLevel at 2, button 2 is ready and button 3 shows its
// lock. A null maxLevel counts as 0.
void UILevelSelectorButton::OnEnable() {
    const int max = maxLevel ? maxLevel->Value() : 0;
    ready = max >= levelIndex;
    if (lockImage) {
        lockImage->SetActive(max < levelIndex);
    }
    // Here done means that this level is the current one, not that it is finished; OnClick asks
    // IsComplete for that.
    done = currentLevelIndex && currentLevelIndex->Value() == levelIndex;
    if (animator) {
        animator->SetBool("Done", done);
    }
    if (doneMark) {
        doneMark->SetActive(done);
    }
}

void UILevelSelectorButton::Goto(CallbackInt* event) const {
    if (event) {
        event->Rise(levelIndex);
    }
}

// The order of the tests matters: a locked level is turned away first, the current level is
// ignored even when complete, and only then does completion choose between the two pop-ups.
void UILevelSelectorButton::OnClick() {
    if (!ready) {
        if (popupNormalMessage) {
            popupNormalMessage->Value(TextOf(popupMessageNotOpened));
        }
        return;
    }
    if (done) {
        return;
    }
    if (level && level->IsComplete()) {
        UIChoicePopUp::Add(TextOf(popupMessageComplete), TextOf(option0Complete),
                           TextOf(option1Complete), DelegateGeneric<int>([this](int option) {
                               // Keeping a finished level raises no callback and no onSubmit; only
                               // the replay answer acts.
                               if (option == OPTION_RESET) {
                                   Goto(gotoLevelAndReset);
                                   onSubmit.Invoke();
                               }
                           }));
        return;
    }
    UIChoicePopUp::Add(TextOf(popupMessage), TextOf(option0), TextOf(option1),
                       DelegateGeneric<int>([this](int option) {
                           // An answer other than OPTION_RESET continues the level, and either way
                           // onSubmit fires. The lambda holds this, so the button must still exist
                           // when the answer comes.
                           Goto(option == OPTION_RESET ? gotoLevelAndReset : gotoLevel);
                           onSubmit.Invoke();
                       }));
}

LevelSelectorScreen BuildLevelSelectorScreen(
    engine::SceneObject& screens, const Strings& strings,
    const std::vector<std::shared_ptr<GameData::Level>>& levels,
    const LevelSelectorChannels& channels) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    LevelSelectorScreen s;
    // The buttons keep pointers into this struct, so it must outlive them. Without it those
    // pointers stay null and TextOf gives empty texts.
    if (auto* t = channels.texts) {
        t->notOpened = strings.Get("levels.notOpened");
        t->popupMessage = strings.Get("levels.choice");
        t->option0 = strings.Get("levels.continue");
        t->option1 = strings.Get("levels.restart");
        t->popupMessageComplete = strings.Get("levels.choiceComplete");
        t->option0Complete = strings.Get("levels.keep");
        t->option1Complete = strings.Get("levels.replay");
    }
    engine::SceneObject& page = Page(screens, "LevelSelection");
    s.page = &page;
    auto& screen = page.AddComponent<UILevelSelector>();
    screen.IDState = CoreState::LevelSelection;
    screen.coreState = channels.coreState;
    s.screen = &screen;
    Text(page, "Title", MARGIN, 64, WIDTH, 64, strings.Get("levels.title"), 48, true, TEXT,
         TextAlign::Center)
        .wrap = false;

    const float rowH = 136, gap = 24, top = 176;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        const std::string name = "Level" + std::to_string(i);
        // Cards start 160 apart (136 high plus a gap of 24), so the card at index 2 has its top at
        // 496.
        engine::SceneObject& row =
            Card(page, name, MARGIN, top + static_cast<float>(i) * (rowH + gap), WIDTH, rowH);
        // The whole card takes the tap.
        if (auto* look = row.GetComponent<ui::Image>()) {
            look->raycastTarget = true;
        }
        auto& button = row.AddComponent<ui::Button>();
        button.colorTransition = false;
        Text(row, "Number", 32, 28, 80, 80, std::to_string(i + 1), 48, true, PRIMARY,
             TextAlign::Center)
            .wrap = false;
        auto& label = Text(row, "Name", 128, 24, WIDTH - 128 - 120, 88,
                           level ? level->levelName : std::string(), 30, true, TEXT);
        label.minFontSize = 24;
        label.ellipsis = true;
        // The lock and the playing mark share one place, 80 wide; the name ends 16 to the left of
        // it.
        engine::SceneObject& lock = LockIcon(row, "Lock", WIDTH - 104, 28, 80);
        engine::SceneObject& mark = Node(row, "Playing", WIDTH - 104, 28, 80, 80);
        Fill(mark, CORRECT, ui::Shape::Circle);
        Text(mark, "Icon", 0, 0, 80, 80, "\u25B6", 36, true, SURFACE, TextAlign::Center).wrap =
            false;

        auto& b = row.AddComponent<UILevelSelectorButton>();
        b.levelIndex = static_cast<int>(i);
        b.level = level;
        b.currentLevelIndex = channels.currentLevelIndex;
        b.maxLevel = channels.maxLevel;
        b.lockImage = &lock;
        b.doneMark = &mark;
        b.popupNormalMessage = channels.popupSet;
        b.gotoLevel = channels.onLevelSelect;
        b.gotoLevelAndReset = channels.onLevelSelectAndReset;
        if (auto* t = channels.texts) {
            b.popupMessageNotOpened = &t->notOpened;
            b.popupMessage = &t->popupMessage;
            b.option0 = &t->option0;
            b.option1 = &t->option1;
            b.popupMessageComplete = &t->popupMessageComplete;
            b.option0Complete = &t->option0Complete;
            b.option1Complete = &t->option1Complete;
        }
        // Capturing b by reference binds the component itself, so each card's click reaches its
        // own button after the loop ends.
        button.onClick.AddListener([&b] { b.OnClick(); });
        s.buttons.push_back(&b);
    }
    ButtonParts back =
        PrimaryButton(page, "Back", CANVAS_H - MARGIN - 64 - BUTTON_H, strings.Get("common.back"));
    s.back = back.button;
    return s;
}

}  // namespace UI
