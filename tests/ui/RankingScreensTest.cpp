// The statistics, ranking and personal development screens: what they show from
// the ranking model and the statistics, the list that reuses its rows, the ways
// back, and headless screenshots (screenshots/ranking_*.png) to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiRig.h"
#include "backend/Ranking.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "quiz/QuestionThemes.h"
#include "ui/BackKey.h"
#include "ui/ScreenKit.h"
#include "ui/UIPersonalDevelopment.h"
#include "ui/UIRankingScreens.h"
#include "ui/UIStatitics.h"
#include "widgets/RecycledList.h"

namespace {

using UI::CoreState;

// Ids of the two themes the tests score players in. Tests refer to a theme by these ids and read
// its display name back, so a name that went to the wrong theme shows up at once.
const std::string T1 = "dc373310-5dac-53f8-89c2-acd236d31d66";
const std::string T2 = "e8a72084-d330-53c9-9305-63e8167c6993";

// An object without a Label gives a marker text in place of a null dereference, so a path to the
// wrong node fails the comparison with something readable.
std::string TextOf(engine::SceneObject& o) {
    auto* label = o.GetComponent<engine::ui::Label>();
    return label ? label->text() : std::string("(no label)");
}

// Players are p0, p1 and so on, with scores falling by 10: three players hold 30, 20 and 10. Score
// order is therefore index order, and player pN is expected at position N + 1. An ownId that
// matches no record leaves the local player with its id and default scores.
std::shared_ptr<Ranking::Model> ModelOf(std::size_t players, const std::string& ownId) {
    std::vector<NuvBackend::NuvPlayerRank> records;
    for (std::size_t i = 0; i < players; ++i) {
        NuvBackend::NuvPlayerRank r;
        r.Id = "p" + std::to_string(i);
        r.Name = "Jogador " + std::to_string(i);
        // The subtraction is unsigned but i stays below players, so it cannot wrap. The last
        // player always gets 10, and 100000 players reach 1000000 at the top, well within 32 bits.
        r.Score = static_cast<std::int32_t>(players - i) * 10;
        r.ScoreNormalized = r.Score;
        r.Position = "Dev";
        // Under T1 the scores rise with the index, the reverse of the general score, and under T2
        // they all tie at 1.
        r.ScoreByTheme = {{T1, static_cast<std::int32_t>(i)}, {T2, 1}};
        records.push_back(r);
    }
    // The local record holds what the scan has of the player.
    NuvBackend::NuvPlayer own;
    own.Id = ownId;
    for (const auto& r : records) {
        if (r.Id == ownId) {
            own.Score = r.Score;
            own.ScoreNormalized = r.ScoreNormalized;
            own.Position = r.Position;
            own.ScoreByTheme = r.ScoreByTheme;
        }
    }
    // Names set on the model before Build are expected to survive it: the tests read "Geral" and
    // "Por nível" back as screen titles.
    auto m = Ranking::Model::Empty();
    m.GeneralRank.name = "Geral";
    m.ThemeRanks.name = "Por tema";
    m.LevelRanks.name = "Por nível";
    auto built = Ranking::Build(records, own, {}, m);
    return std::make_shared<Ranking::Model>(std::move(built));
}

// The screen is given the addresses of the fixture's variables, so a test drives it by setting the
// answer count, the share and the loaded rankings.
class StatisticsTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        screen = UI::BuildStatisticsScreen(*screens, strings, coreState);
        screen.screen->totalQuestionsAnswered = &answered;
        screen.screen->questionsCorrectRelative = &share;
        screen.screen->rankingLoader = &loader;
    }
    UI::StatisticsScreen screen;
    IntVar answered;
    FloatVar share;
    IntPtrVar loader;
};

// The two percentages must add up to 100. A share of 0.756 shows as 75% right, and the wrong part
// is the remainder, 25%, where cutting 24.4 on its own would give 24%.
TEST_F(StatisticsTest, ThePercentageEndsOnTheShareHeldToItsRange) {
    struct Case {
        int answered;
        float share;
        bool chart;
        std::string correct, incorrect;
    };
    // NaN compares false with every number, so a clamp written with less-than and greater-than can
    // let it through. The case pins it to 0%.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With no answers the share of 0.5 must not be drawn at all, so that case expects the no-data
    // node and leaves its texts empty and unchecked. The shares 1.7 and -2.0 must end at the
    // limits, 100% and 0%.
    for (const Case& c : {Case{0, 0.5f, false, "", ""}, Case{10, 0.756f, true, "75%", "25%"},
                          Case{3, 1.7f, true, "100%", "0%"}, Case{3, -2.0f, true, "0%", "100%"},
                          Case{3, nan, true, "0%", "100%"}}) {
        // Leaves the screen before the values change, so that each case is judged on a new showing
        // and not on what the last one left.
        coreState = 0;
        Seconds(1);
        answered = c.answered;
        share = c.share;
        Show(*screen.screen);
        // The texts are read late because the case is about where the percentage stops, not the
        // values it passes on the way.
        Seconds(3);
        EXPECT_EQ(Find("Statistics/Share/Data").activeSelf(), c.chart) << c.share;
        EXPECT_EQ(Find("Statistics/Share/NoData").activeSelf(), !c.chart) << c.share;
        if (c.chart) {
            EXPECT_EQ(TextOf(Find("Statistics/Share/Data/Correct")), c.correct) << c.share;
            EXPECT_EQ(TextOf(Find("Statistics/Share/Data/Incorrect")), c.incorrect) << c.share;
        }
    }
}

// The rankings arrive while the screen is already up, so the button has to be enabled by the
// loader's change and not only when the screen is shown.
TEST_F(StatisticsTest, TheRankingButtonWaitsForTheRankings) {
    answered = 4;
    share = 0.5f;
    Show(*screen.screen);
    EXPECT_FALSE(screen.ranking->interactable());
    // A tap on the disabled button must leave the state where it is; the same tap further down,
    // after the model is set, moves on to the chooser.
    Tap("Statistics/Ranking");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Statistics));
    loader.Set(ModelOf(3, "p0"));
    Frames(2);
    EXPECT_TRUE(screen.ranking->interactable());
    Seconds(1);
    Capture("ranking_statistics");
    Tap("Statistics/Ranking");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::RankingChooser));
}

// The three screens share one group and one subgroup variable. The chooser writes either of them,
// the sub-group screen reads the group and writes the subgroup, and the list screen reads the
// subgroup, so the wiring must give all of them the same two.
class RankingScreensTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        s = UI::BuildRankingScreens(*screens, strings, coreState);
        s.chooser->groupPointer = &group;
        s.chooser->subgroupPointer = &subgroup;
        s.chooser->themeList = &themeList;
        s.chooser->rankingLoaderPtr = &loader;
        s.groups->groupPointer = &group;
        s.groups->subgroupPointer = &subgroup;
        s.ranking->subgroupPointer = &subgroup;
        s.ranking->player = &player;
        auto& o = program->world().CreateObject("Themes");
        // Kept inactive until its pointer and records are in place, so that activation does not
        // meet a half-wired component.
        o.SetActive(false);
        themes = &o.AddComponent<QuestionThemes>();
        themes->pointer = &themeList;
        themes->LoadThemeRecords({{T1, "Atendimento"}});
        o.SetActive(true);
        auto me = std::make_shared<NuvBackend::NuvPlayer>();
        // The default own player. Tests that need another one change Id on this object before they
        // show the ranking.
        me->Id = "p7";
        player = me;
        // Init runs after the wiring, so the screens find their variables already set.
        s.chooser->Init();
        s.groups->Init();
        s.ranking->Init();
    }
    // The 40 frames let the old screen go and the new one settle before a test reads or taps it.
    void Go(CoreState state) {
        coreState = UI::ToInt(state);
        Frames(40);
    }
    // A key pressed in one frame, with nothing after it.
    void PressOnce(const std::string& key) {
        engine::render::InputEvent e;
        e.kind = engine::render::InputEvent::Kind::Key;
        e.key = key;
        program->Inject(e);
        program->Frame();
    }
    // Presses the key and waits out the screen change. A test that looks at the very frame of the
    // press needs PressOnce instead.
    void Key(const std::string& key) {
        PressOnce(key);
        Frames(40);
    }
    // The shown rows' position texts, top to bottom.
    std::vector<std::string> ShownPositions() {
        // Slots are reused, so slot order says nothing about the place on the screen. Pairing each
        // text with its bound index and sorting by that index restores the order from top to
        // bottom.
        std::vector<std::pair<std::size_t, std::string>> rows;
        for (std::size_t slot = 0; slot < s.ranking->list->poolSize(); ++slot) {
            engine::SceneObject* row = s.ranking->list->Row(slot);
            // The pool can hold more rows than the list has entries, and the spare ones are
            // inactive.
            if (row->activeSelf()) {
                rows.emplace_back(s.ranking->list->BoundIndex(slot),
                                  s.ranking->buttons[slot]->positionLabel->text());
            }
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) {
            out.push_back(r.second);
        }
        return out;
    }
    UI::RankingScreens s;
    IntPtrVar group, subgroup, themeList, loader;
    NuvPlayerObj player;
    QuestionThemes* themes = nullptr;
};

TEST_F(RankingScreensTest, TheChooserWaitsThenOpensEachRanking) {
    Go(CoreState::RankingChooser);
    for (auto* b : s.choices) {
        EXPECT_FALSE(b->interactable());
    }
    // Calls the handler directly, past the disabled button, so the handler itself has to hold back
    // while there is no model.
    s.chooser->OnClickGeral();  // before the rankings: nothing
    EXPECT_EQ(subgroup.Value(), 0);
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::RankingChooser));

    auto model = ModelOf(12, "p7");
    loader.Set(model);
    Frames(2);
    for (auto* b : s.choices) {
        EXPECT_TRUE(b->interactable());
    }
    // Theme sub-groups take the themes' names; one no theme knows keeps its own.
    EXPECT_EQ(model->ThemeRanks.Find(T1)->name, "Atendimento");
    // Find must still return the T2 sub-group, which exists because the players have scores in it.
    // Its own name is the empty one it was built with.
    EXPECT_EQ(model->ThemeRanks.Find(T2)->name, "");

    // The expected object is a Subgroup for three buttons and a Group for two, so it is kept as a
    // bare address, and the state says which variable to read.
    struct Case {
        const char* button;
        CoreState state;
        const void* shown;
    };
    for (const Case& c :
         {Case{"RankingChooser/General", CoreState::Ranking, &model->GeneralRank},
          Case{"RankingChooser/Performance", CoreState::Ranking, &model->PerformanceRank},
          Case{"RankingChooser/Position", CoreState::Ranking, &model->PositionRank},
          Case{"RankingChooser/Level", CoreState::RankingGroup, &model->LevelRanks},
          Case{"RankingChooser/Theme", CoreState::RankingGroup, &model->ThemeRanks}}) {
        // The tap before this one left the chooser, so every case has to return to it first.
        Go(CoreState::RankingChooser);
        Tap(c.button);
        EXPECT_EQ(coreState.Value(), UI::ToInt(c.state)) << c.button;
        const void* held = c.state == CoreState::Ranking
                               ? static_cast<const void*>(subgroup.Get<Ranking::Subgroup>().get())
                               : static_cast<const void*>(group.Get<Ranking::Group>().get());
        // Comparing addresses proves that the variable refers to the part inside the loaded model
        // and not to a copy of it.
        EXPECT_EQ(held, c.shown) << c.button;
    }
}

// Counts listeners on the theme list's event: one more than before while the chooser shows, and
// none more once it has gone. A show or a repeated publish that subscribed again without letting
// go would push the count up round by round.
TEST_F(RankingScreensTest, TheThemeNamesAreAppliedByOneSubscription) {
    const std::size_t before = themeList.ValueSet.Count();
    loader.Set(ModelOf(3, "p1"));
    for (int i = 0; i < 3; ++i) {
        Go(CoreState::RankingChooser);
        loader.Set(loader.Get<Ranking::Model>());  // published again while showing
        EXPECT_EQ(themeList.ValueSet.Count(), before + 1);
        Go(CoreState::Status);
        EXPECT_EQ(themeList.ValueSet.Count(), before);
    }
    Go(CoreState::RankingChooser);
    themes->LoadThemeRecords({{T1, "Novo nome"}});
    // An aliasing pointer with an empty owner: it points at the component but does not own it, so
    // dropping it deletes nothing. Setting the variable raises its event, through which the
    // chooser on show takes the new name into its model.
    themeList.Set(std::shared_ptr<QuestionThemes>(std::shared_ptr<void>(), themes));
    EXPECT_EQ(s.chooser->ranking->ThemeRanks.Find(T1)->name, "Novo nome");
}

TEST_F(RankingScreensTest, AHundredThousandEntriesWithAScreenOfRows) {
    auto model = ModelOf(100000, "p99990");
    // Shares ownership of the whole model while pointing at one member, so the sub-group cannot
    // outlive the model that contains it.
    subgroup.Set(std::shared_ptr<Ranking::Subgroup>(model, &model->GeneralRank));
    player.Value()->Id = "p99990";
    Go(CoreState::Ranking);
    EXPECT_EQ(TextOf(Find("Ranking/Title")), "Geral");
    // The pool must follow the height of the screen and not the length of the list: at most 12
    // rows serve 100000 entries.
    EXPECT_LE(s.ranking->list->poolSize(), 12u);
    EXPECT_EQ(ShownPositions().front(), "1");
    // The player's own row is far below: pinned at the bottom.
    EXPECT_TRUE(s.ranking->ownRow->gameObject().activeSelf());
    // p99990 sits at index 99990, and positions count from 1.
    EXPECT_EQ(s.ranking->ownRow->positionLabel->text(), "99991");
    Capture("ranking_list_top");
    // At the end of the list the last entry shows, and the player's row is in the list.
    s.ranking->scroll->SetVerticalNormalizedPosition(0);
    // Gives the list time to bind its rows to the new place before they are read.
    Frames(2);
    const auto shown = ShownPositions();
    EXPECT_EQ(shown.back(), "100000");
    EXPECT_FALSE(s.ranking->ownRow->gameObject().activeSelf());
    Capture("ranking_list_end");
    // Every entry is reachable: each row holds the entry at its place.
    for (std::size_t slot = 0; slot < s.ranking->list->poolSize(); ++slot) {
        const std::size_t index = s.ranking->list->BoundIndex(slot);
        // A slot may be bound past the last entry, so the index is checked before it is used.
        if (index < model->GeneralRank.entries.size()) {
            EXPECT_EQ(s.ranking->buttons[slot]->nameLabel->text(),
                      model->GeneralRank.entries[index].name);
        }
    }
}

TEST_F(RankingScreensTest, AShortListShowsItsRowsAndMarksThePlayer) {
    auto model = ModelOf(3, "p1");
    player.Value()->Id = "p1";
    subgroup.Set(std::shared_ptr<Ranking::Subgroup>(model, &model->GeneralRank));
    Go(CoreState::Ranking);
    EXPECT_EQ(ShownPositions(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(s.ranking->ownRow->gameObject().activeSelf());
    for (std::size_t slot = 0; slot < s.ranking->list->poolSize(); ++slot) {
        // The scores are 30, 20 and 10, so p1 comes second, at index 1, and the thicker outline is
        // looked for on that row.
        if (s.ranking->list->BoundIndex(slot) == 1) {
            EXPECT_EQ(s.ranking->buttons[slot]->background->outlineWidth, 3.0f);
        }
    }
    // An empty ranking says so.
    auto none = std::make_shared<Ranking::Subgroup>();
    subgroup.Set(none);
    // Leaves and returns, so that the screen is shown anew with the empty sub-group.
    Go(CoreState::None);
    Go(CoreState::Ranking);
    EXPECT_TRUE(ShownPositions().empty());
    EXPECT_TRUE(Find("Ranking/Empty").activeSelf());
}

TEST_F(RankingScreensTest, SubgroupsLeadToTheirListAndBackLeadsHome) {
    auto model = ModelOf(5, "p2");
    // The name is changed before the model is published. Index 1 is used unchecked, so the model
    // must have at least two level sub-groups.
    model->LevelRanks.subgroups[1].name = "Nível 2";
    loader.Set(model);
    Go(CoreState::RankingChooser);
    Tap("RankingChooser/Level");
    Frames(40);
    EXPECT_EQ(TextOf(Find("RankingGroup/Title")), "Por nível");
    Capture("ranking_groups");
    // Rows count from 0, so Row1 must open subgroups[1].
    Tap("RankingGroup/List/Content/Row1");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Ranking));
    EXPECT_EQ(subgroup.Get<Ranking::Subgroup>().get(), &model->LevelRanks.subgroups[1]);
    Frames(40);
    // Back goes where the list was reached from, then to the chooser, then home.
    Key("Escape");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::RankingGroup));
    Tap("RankingGroup/Back");
    Frames(40);
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::RankingChooser));
    Tap("RankingChooser/General");
    Frames(40);
    // This time the list was opened straight from the chooser, so the same key skips the sub-group
    // screen.
    Key("Escape");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::RankingChooser));
    Key("Escape");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Status));
}

// A screen first shown after the chooser, so that its key runs after the chooser's in a frame.
TEST_F(RankingScreensTest, TheBackKeyWorksAsAScreenComesInAndTakesEachPressOnce) {
    engine::SceneObject& page = UI::Kit::Page(*screens, "Home");
    auto& home = page.AddComponent<UI::UIBase>();
    home.IDState = CoreState::Status;
    home.coreState = &coreState;
    home.Init();
    // Home's own back key leads to Statistics, where the chooser's never does. The state therefore
    // tells how many screens took a press: Status after one, Statistics after two.
    UI::AddBack(page, home, coreState, CoreState::Statistics, "Voltar");
    // Shown once before, its key runs in the very frame it comes in again.
    Go(CoreState::RankingChooser);
    Go(CoreState::Status);
    Go(CoreState::RankingChooser);
    // The press that brings the home screen in is not the home screen's too.
    PressOnce("Escape");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Status));
    // Makes sure the second press falls within the intro; with the screen already settled the last
    // check would prove less.
    ASSERT_EQ(home.state, UI::UIBase::State::Intro);
    // The next one is, while the screen is still coming in.
    PressOnce("Escape");
    EXPECT_EQ(coreState.Value(), UI::ToInt(CoreState::Statistics));
}

class DevelopmentTest : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        d = UI::BuildDevelopmentScreen(*screens, strings, coreState);
        // The screen holds pointers into the array, so a test can change a share by assigning to
        // its element.
        for (std::size_t i = 0; i < values.size(); ++i) {
            d.screen->shares[i] = &values[i];
        }
        d.screen->themeList = &themeList;
        d.screen->themeBest = &best;
        d.screen->themeWorst = &worst;
        d.screen->totalQuestionsAnswered = &answered;
        auto& o = program->world().CreateObject("Themes");
        o.SetActive(false);
        themes = &o.AddComponent<QuestionThemes>();
        themes->pointer = &themeList;
        // The themes and the screen share the best and worst variables: sorting the themes fills
        // them, and the screen's summary sentence is made from them.
        themes->themeBest = &best;
        themes->themeWorst = &worst;
        themes->LoadThemeRecords({{T1, "Atendimento"}, {T2, "Segurança"}});
        o.SetActive(true);
    }
    UI::DevelopmentScreen d;
    std::array<FloatVar, 6> values;
    IntPtrVar themeList, best, worst;
    IntVar answered;
    QuestionThemes* themes = nullptr;
};

TEST_F(DevelopmentTest, ChartThemesAndTheirBestAndWorst) {
    // 2.0 and -1.0 lie outside the range on purpose and must reach the chart as 1 and 0.
    const float shares[6] = {0.5f, 2.0f, -1.0f, 0.25f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < 6; ++i) {
        values[i] = shares[i];
    }
    answered = 6;
    for (const auto& t : themes->themes) {
        const bool first = t->guidString == T1;
        for (int i = 0; i < 4; ++i) {
            // T1 counts true four times out of four, T2 only at i == 0, so one out of four. That
            // makes T1 the best theme and T2 the worst.
            t->Count(first || i == 0);
        }
    }
    // Sorting has to follow the counting and come before the show, or the best and worst would not
    // reflect the answers above.
    themes->Sort();
    Show(*d.screen);
    Seconds(2);
    const float expected[6] = {0.5f, 1.0f, 0.0f, 0.25f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < 6; ++i) {
        // The chart's values for the six shares start at index 1, so share i is found at i + 1.
        EXPECT_FLOAT_EQ(d.screen->chartValues[i + 1].Value(), expected[i]) << i;
    }
    EXPECT_EQ(d.screen->SummaryText(),
              "Seu melhor tema é Atendimento. Vale treinar mais Segurança.");
    EXPECT_EQ(d.screen->themeRows->count(), 2u);
    Capture("ranking_development");
    // The label uses the limited value as well: the second share, 2.0, reads 100% and not 200%.
    EXPECT_EQ(TextOf(Find("PersonalDevelopment/Chart/Corner2/Share")), "100%");
}

}  // namespace
