/*
 * Builds the statistics page and runs it while it is shown. BuildStatisticsScreen creates the
 * nodes and hands the ring, labels, curve and ranking button to the UIStatitics component. From
 * then on OnEnable picks the graph or the no-data text and starts the curve, Update turns the
 * curve's progress into a whole percentage, and UpdateLabels draws it. lastPercentage is the state
 * they share: it is both the number on display and the test for whether a redraw is needed. The
 * ranking button follows a separate path, locked on each showing until OnLoadRank receives a
 * nonzero value.
 */
#include "ui/UIStatitics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "ui/BackKey.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "widgets/AlphaActive.h"

namespace UI {

// The isfinite test has to come first, because std::clamp passes NaN through and PercentageAt
// would then convert it to an integer, which is undefined. Infinity also gives 0, not 1, and so
// does a missing variable.
float UIStatitics::CorrectShare() const {
    const float v = questionsCorrectRelative ? questionsCorrectRelative->Value() : 0.0f;
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Scales the share by the curve's progress and drops the fraction: a share of 0.756 at evaluation
// 0.5 gives 37.8, shown as 37. With both factors held to [0, 1], the result stays within 0 to 100.
std::int32_t UIStatitics::PercentageAt(float evaluation) const {
    const float t = std::isfinite(evaluation) ? std::clamp(evaluation, 0.0f, 1.0f) : 0.0f;
    return static_cast<std::int32_t>(std::trunc(CorrectShare() * t * 100.0f));
}

void UIStatitics::OnEnable() {
    UIBase::OnEnable();
    RequireWires("UIStatitics", {{"totalQuestionsAnswered", totalQuestionsAnswered},
                                 {"questionsCorrectRelative", questionsCorrectRelative},
                                 {"percentageCurveAnimation", percentageCurveAnimation},
                                 {"rankingLoader", rankingLoader}});
    if (percentageCurveAnimation) {
        percentageCurveAnimation->OnComplete =
            DelegateGeneric<float>::Bind<&UIStatitics::OnCompletePercentageAnimation>(this);
    }
    // A missing counter counts as no data, so exactly one of the two graphs is switched on.
    const bool hasData = totalQuestionsAnswered && totalQuestionsAnswered->Value() > 0;
    if (dataGraph) {
        dataGraph->SetActive(hasData);
    }
    if (noDataGraph) {
        noDataGraph->SetActive(!hasData);
    }
    if (hasData) {
        if (percentageCurveAnimation) {
            percentageCurveAnimation->Play();
        }
        // Draws 0% and 100% at once, so a second showing doesn't open with the numbers left from
        // the one before.
        lastPercentage = 0;
        UpdateLabels();
    }
    // Lock the button and show the wait text before asking for the current value, since OnLoadRank
    // undoes both when the rankings are already there. The subscription covers a value that is set
    // later.
    if (buttonRanking) {
        buttonRanking->SetInteractable(false);
    }
    if (waitAnim) {
        waitAnim->ShowImd();
    }
    OnLoadRank(rankingLoader ? rankingLoader->Value() : 0);
    subscriptions_.AddIf(rankingLoader, &IntPtrVar::ValueSet,
                         [this](const std::intptr_t& r) { OnLoadRank(r); });
}

// Both the subscription and the curve's delegate hold this page's pointer; OnEnable sets them up
// again on the next showing.
void UIStatitics::OnDisable() {
    subscriptions_.Clear();
    if (percentageCurveAnimation) {
        percentageCurveAnimation->OnComplete = {};
    }
}

void UIStatitics::Update() {
    UIBase::Update();
    if (!percentageCurveAnimation || !percentageCurveAnimation->IsPlaying()) {
        return;
    }
    const std::int32_t p = PercentageAt(percentageCurveAnimation->evaluation);
    // Labels are rebuilt only when the whole percentage changes, not on every frame of the
    // animation.
    if (p != lastPercentage) {
        lastPercentage = p;
        UpdateLabels();
    }
}

// Draws the end value itself, since Update ignores a curve that has stopped. The -1 set afterwards
// matches no real percentage, so it marks that no count is in progress; it must follow
// UpdateLabels, which would otherwise print it.
void UIStatitics::OnCompletePercentageAnimation(const float& finalEvaluation) {
    lastPercentage = PercentageAt(finalEvaluation);
    UpdateLabels();
    lastPercentage = -1;
}

// The wrong share is the remainder from 100, so the two labels add up despite the truncation: 37
// gives "37%", "63%" and a ring fill of 0.37.
void UIStatitics::UpdateLabels() {
    if (percentageCorrectText) {
        percentageCorrectText->SetText(std::to_string(lastPercentage) + "%");
    }
    if (percentageIncorrectText) {
        percentageIncorrectText->SetText(std::to_string(100 - lastPercentage) + "%");
    }
    if (ring) {
        ring->fillAmount = static_cast<float>(lastPercentage) / 100.0f;
    }
}

// Zero means the rankings aren't built yet and changes nothing, so a later zero doesn't lock the
// button again; only OnEnable does that.
void UIStatitics::OnLoadRank(std::intptr_t r) {
    if (r == 0) {
        return;
    }
    if (buttonRanking) {
        buttonRanking->SetInteractable(true);
    }
    if (waitAnim) {
        waitAnim->SetActive(false);
    }
}

// Leaves totalQuestionsAnswered, questionsCorrectRelative and rankingLoader unset; the caller has
// to wire them before the page is enabled, as OnEnable lists them as required.
StatisticsScreen BuildStatisticsScreen(engine::SceneObject& screens, const Strings& strings,
                                       IntVar& coreState) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    StatisticsScreen s;
    engine::SceneObject& page = Page(screens, "Statistics", effects::PageTone::PrimaryTop);
    s.page = &page;
    auto& screen = page.AddComponent<UIStatitics>();
    screen.IDState = CoreState::Statistics;
    screen.coreState = &coreState;
    s.screen = &screen;
    s.back = AddBack(page, screen, coreState, CoreState::Status, strings.Get("nav.back")).button;
    Text(page, "Title", MARGIN, 144, WIDTH, 64, strings.Get("statistics.title"), 48, true, TEXT,
         TextAlign::Center);

    engine::SceneObject& card = Card(page, "Share", MARGIN, 232, WIDTH, 560);
    // The ring: a filled disc in the right colour over a pale one, with the page's
    // surface in the middle and the number on it.
    engine::SceneObject& data = Node(card, "Data", 0, 0, WIDTH, 560);
    s.screen->dataGraph = &data;
    const float ringSize = 320, ringX = (WIDTH - ringSize) / 2, ringY = 48;
    engine::SceneObject& track = Node(data, "Track", ringX, ringY, ringSize, ringSize);
    Fill(track, engine::Color::Lerp(WRONG, SURFACE, 0.55f), ui::Shape::Circle);
    engine::SceneObject& fill = Node(data, "Ring", ringX, ringY, ringSize, ringSize);
    auto& ring = Fill(fill, CORRECT, ui::Shape::Circle);
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.fillAmount = 0;
    screen.ring = &ring;
    // Inset by 40 on each side, the 240-wide hole leaves a band 40 wide of the 320-wide discs. It
    // is added after them and before the number, so it covers their middle but not the text.
    engine::SceneObject& hole =
        Node(data, "Hole", ringX + 40, ringY + 40, ringSize - 80, ringSize - 80);
    Fill(hole, SURFACE, ui::Shape::Circle);
    auto& correct = Text(data, "Correct", ringX, ringY + ringSize / 2 - 48, ringSize, 72, "0%", 64,
                         true, TEXT, TextAlign::Center);
    correct.wrap = false;
    screen.percentageCorrectText = &correct;
    Text(data, "CorrectCaption", ringX, ringY + ringSize / 2 + 24, ringSize, 36,
         strings.Get("statistics.correct"), 24, false, SECONDARY, TextAlign::Center);
    Text(data, "IncorrectCaption", 40, ringY + ringSize + 48, WIDTH - 280, 48,
         std::string(CROSS) + " " + strings.Get("statistics.incorrect"), 30, false, TEXT);
    auto& incorrect = Text(data, "Incorrect", WIDTH - 240, ringY + ringSize + 48, 200, 48, "0%", 36,
                           true, WRONG, TextAlign::Right);
    incorrect.wrap = false;
    screen.percentageIncorrectText = &incorrect;
    engine::SceneObject& none = Node(card, "NoData", 40, 200, WIDTH - 80, 160);
    Text(none, "Text", 0, 0, WIDTH - 80, 160, strings.Get("statistics.noData"), 30, false,
         SECONDARY, TextAlign::Center);
    none.SetActive(false);
    screen.noDataGraph = &none;

    auto& curve = page.AddComponent<PercentageCurve>();
    // The curve ends at 1, so the count stops at the share itself.
    curve.curve = engine::AnimationCurve::EaseInOut(0, 0, 1.2f, 1);
    screen.percentageCurveAnimation = &curve;

    ButtonParts development =
        PrimaryButton(page, "Development", 824, strings.Get("statistics.development"));
    // The handler keeps a reference to coreState, which must therefore outlive the button.
    development.button->onClick.AddListener(
        [&coreState] { coreState = ToInt(CoreState::PersonalDevelopment); });
    s.development = development.button;
    ButtonParts ranking = PrimaryButton(page, "Ranking", 944, strings.Get("statistics.ranking"));
    ranking.button->onClick.AddListener(
        [&coreState] { coreState = ToInt(CoreState::RankingChooser); });
    s.ranking = ranking.button;
    screen.buttonRanking = ranking.button;
    // Under the ranking button while the rankings are being built.
    auto& waiting = Text(page, "RankingWait", MARGIN, 1048, WIDTH, 40,
                         strings.Get("ranking.loading"), 24, false, SECONDARY, TextAlign::Center);
    auto& fade = waiting.gameObject().AddComponent<AlphaActive>();
    fade.graphic = &waiting;
    fade.time = 4;
    screen.waitAnim = &fade;
    return s;
}

}  // namespace UI
