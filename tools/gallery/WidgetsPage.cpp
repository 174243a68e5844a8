/*
 * Builds one page of cards whose widgets take their values from shared variables. BuildWidgetsPage
 * adds a WidgetsDemo component that holds those variables, then three card builders create the
 * widgets, point them at the variables and hand back the objects the component must drive itself.
 * Feed, run once from Start and again on each press of the button, writes the next sample into the
 * variables and restarts the counter, level fill, radar and loading bar. Update runs the timed
 * parts on its own clocks. The cards have to be built before Start, because Feed uses the stored
 * pointers unchecked.
 */
#include "WidgetsPage.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "GalleryKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/Variables.h"
#include "widgets/AlphaActive.h"
#include "widgets/ColorBindings.h"
#include "widgets/ExpandingMesh.h"
#include "widgets/GraphCA.h"
#include "widgets/NumberCurves.h"
#include "widgets/SizeBindings.h"
#include "widgets/SpriteAnimFill.h"
#include "widgets/StringVarToAnimatorPlay.h"
#include "widgets/TextBindings.h"
#include "widgets/TimeBasedLoadingAnimation.h"
#include "widgets/TransformCurves.h"

namespace gallery {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using engine::render::TextAlign;
using engine::ui::Node;
using engine::ui::Text;
namespace ui = engine::ui;

constexpr std::size_t DAYS = 5;
constexpr std::size_t CORNERS = 7;  // the centre and six categories
constexpr float BAR_MAX = 88;
// It serves both as the remembered time given to the bar and as the moment Update reports the load
// finished, which keeps the two in step.
constexpr float LOAD_SECONDS = 3;  // how long the pretend store load takes

// One set of values per press of the button, in turn.
struct Sample {
    // Added to the running total, not shown as it stands.
    std::int32_t pointsGained;
    // A share from 0 to 1, like the week, level and category values below.
    float accuracy;
    std::array<float, DAYS> week;
    float level;
    const char* levelName;
    unsigned areaColour;
    // Entry 0 belongs to the centre; Feed skips it and copies entries 1 to 6.
    std::array<float, CORNERS> categories;
};
constexpr std::array<Sample, 3> SAMPLES{{
    {1250,
     0.72f,
     {0.4f, 0.7f, 0.55f, 0.9f, 0.65f},
     0.45f,
     "2 · Atendimento",
     0x2F6FEB,
     {0, 0.9f, 0.55f, 0.7f, 0.35f, 0.8f, 0.6f}},
    {350,
     0.86f,
     {0.6f, 0.45f, 0.8f, 0.7f, 1.0f},
     0.7f,
     "2 · Atendimento",
     0x1FA463,
     {0, 0.75f, 0.8f, 0.5f, 0.65f, 0.9f, 0.85f}},
    {600,
     0.58f,
     {0.9f, 0.6f, 0.35f, 0.5f, 0.75f},
     0.2f,
     "3 · Estoque",
     0x8E5BD9,
     {0, 0.5f, 0.95f, 0.85f, 0.8f, 0.45f, 0.7f}},
}};
// The order must match the corners in ExpandingMesh::vertices and the categories in each sample,
// since one index is used for all three. The centre has no label, so its name is blank.
constexpr const char* CATEGORY_NAMES[CORNERS] = {"",        "Vendas",    "Caixa",      "Estoque",
                                                 "Limpeza", "Segurança", "Atendimento"};

// Owns the page's shared variables (the "assets" the widgets are wired to) and plays
// the parts that run on their own: the mover's two targets, the toast, the pulse, the
// pretend load.
class WidgetsDemo final : public engine::Component {
public:
    // Widgets keep raw pointers to this and the variables below, so these must stay at the same
    // address for as long as the widgets use them.
    IntVar points{0};
    // Feed writes the target at once, and a FloatCA writes the second value on the way to it.
    // Widgets that should move smoothly read the second one; dayTarget and dayHeight are paired in
    // the same way.
    FloatVar accuracyTarget, accuracy;
    IntVar accuracyPercent{0};
    GradientVar accuracyColours;
    std::array<FloatVar, DAYS> dayTarget, dayHeight;
    FloatVar levelTarget;
    StringVar levelName;
    ColorVar areaColour;
    std::array<FloatVar, CORNERS> categories;
    FloatVar average;
    // Empty until the first Update, which takes that as the sign to choose a spot without waiting.
    TransformVar moverTarget;
    StringVar starState;
    // Kept here, not in the bar component, because RestartLoading replaces that component and the
    // new one needs the same store.
    engine::Preferences loadTimes;  // memory only: the gallery keeps nothing

    // The pointers from here on are filled in by the card builders. They refer to objects on the
    // page and are not owned here.
    SceneObject* pointsObject = nullptr;
    UI::ImageFillCA* levelFill = nullptr;
    UI::GraphCA* radar = nullptr;
    UI::AlphaActive* toast = nullptr;
    ui::Image* toastLook = nullptr;
    ui::Label* toastText = nullptr;
    UI::ScaleCA* pulse = nullptr;
    UI::PositionCA* chip = nullptr;
    Vector3 chipStart;
    std::array<engine::anim::Animatable*, 2> slots{};
    SceneObject* loadingObject = nullptr;
    ui::Image* loadingBar = nullptr;
    ui::Label* loadingLabel = nullptr;

    WidgetsDemo() {
        engine::Gradient g;
        // Each colour sits at a share of right answers. A sample of 0.58 falls between the second
        // and third keys, while 0.72 and 0.86 lie beyond the last.
        g.colorKeys = {{WRONG, 0}, {POINTS, 0.45f}, {CORRECT, 0.7f}};
        accuracyColours.Value(g);
        // A load of about this long was seen on an earlier start.
        loadTimes.SetFloat(UI::TimeBasedLoadingAnimation::TIME_KEY, LOAD_SECONDS);
        // Listens to the animated value, not its target, so the number counts along with the ring.
        // Rounding matters: 0.58 has no exact float, and cutting off the fraction could show 57.
        accuracy.ValueChange += DelegateGeneric<float>([this](const float& v) {
            accuracyPercent.Value(static_cast<std::int32_t>(std::lround(v * 100)));
        });
    }

    void Feed() {
        // The remainder makes the three samples repeat. Start uses the first, so the first press
        // after it shows the second, and the third press comes back to the first.
        const Sample& s = SAMPLES[next_ % SAMPLES.size()];
        ++next_;
        // The counter counts on activation, from the number it showed last.
        pointsObject->SetActive(false);
        // The total keeps growing from sample to sample: 1250, then 1600, then 2200, then 3450.
        points.Value(points.Value() + s.pointsGained);
        pointsObject->SetActive(true);
        accuracyTarget.Value(s.accuracy);
        for (std::size_t i = 0; i < DAYS; ++i) {
            dayTarget[i].Value(s.week[i] * BAR_MAX);
        }
        levelName.Value(s.levelName);
        areaColour.Value(Color::FromHex(s.areaColour));
        // Hands over the fill now on screen before the new target is set and played, so a press in
        // the middle of a run carries on from what is visible.
        levelFill->current = levelFill->image->fillAmount;
        levelTarget.Value(s.level);
        levelFill->Play(0.25f);  // after the counter has had a head start
        float sum = 0;
        // Starts at 1 because the centre is not a category and must not count in the mean.
        for (std::size_t i = 1; i < CORNERS; ++i) {
            categories[i].Value(s.categories[i]);
            sum += s.categories[i];
        }
        // The 6 is CORNERS less the centre and has to change with it. For the second sample the
        // sum is 4.45, the mean about 0.742, times 20 about 14.83, rounded to 15 and halved to
        // 7.5.
        average.Value(std::round(sum / 6 * 20) / 2);  // in halves, out of 10
        // Played after the loop because the graph holds pointers to the categories, which must
        // have their new values by then.
        radar->Play();
        starState.Value("Pop");
        RestartLoading();
    }

protected:
    // Once everything on the page is awake, the first values arrive.
    void Start() override { Feed(); }

    void Update() override {
        const float dt = world().clock().deltaTime();
        moveClock_ += dt;
        // The second test makes the first frame pick a spot at once; after that the target changes
        // every 1.5 seconds.
        if (moveClock_ >= 1.5f || !moverTarget.Value()) {
            moveClock_ = 0;
            // Even counts choose the first spot and odd counts the second.
            moverTarget.Value(slots[side_ % 2]);
            ++side_;
        }
        toastClock_ += dt;
        if (toastClock_ >= 3) {
            toastClock_ = 0;
        }
        // On the frame that wraps the clock it holds 0, which is less than any positive frame
        // time, so the toast comes on then.
        if (toastClock_ < dt) {
            toast->SetActive(true);
        } else if (toastClock_ >= 1.75f && toastClock_ < 1.75f + dt) {
            // The window is one frame wide, so the frame that crosses 1.75 seconds lands in it
            // whatever the frame rate. With steps of 0.5 the clock goes from 1.5 to 2.0, inside
            // 1.75 to 2.25, and the next step to 2.5 is outside.
            toast->SetActive(false);
        }
        // The fade drives the pill; its words go with it.
        toastText->color = toastText->color.WithAlpha(toastLook->color.a);
        pulseClock_ += dt;
        if (pulseClock_ >= 2) {
            pulseClock_ = 0;
            pulse->Play();
            // The rise has a fixed destination, so the chip goes back to its start first;
            // otherwise a later run would begin where the last one ended.
            chip->gameObject().GetComponent<ui::UINode>()->SetLocalPosition(chipStart);
            chip->Play();
        }
        loadClock_ += dt;
        if (loadingBar && loadingLabel) {
            const auto shown = std::to_string(std::lround(loadingBar->fillAmount * 100)) + "%";
            // The label is touched just when the rounded percentage changes, not on every frame.
            if (loadingLabel->text() != shown) {
                loadingLabel->SetText(shown);
            }
        }
        // The flag makes this happen once per load; RestartLoading clears it together with the
        // clock.
        if (!loaded_ && loadClock_ >= LOAD_SECONDS) {
            loaded_ = true;
            if (auto* loading = Loading()) {
                loading->OnSceneLoaded();
            }
        }
    }

private:
    // Looked up at each use instead of being stored, because RestartLoading swaps the component
    // and a kept pointer would go stale. Gives null before the first load.
    UI::TimeBasedLoadingAnimation* Loading() const {
        return loadingObject ? loadingObject->GetComponent<UI::TimeBasedLoadingAnimation>()
                             : nullptr;
    }

    // A new load: a fresh bar component reads the time the last one kept.
    void RestartLoading() {
        // The first call finds nothing to remove, as the card builder makes the bar without this
        // component.
        if (auto* old = Loading()) {
            old->RemoveSelf();
        }
        auto& loading = loadingObject->AddComponent<UI::TimeBasedLoadingAnimation>();
        loading.imageToFill = loadingBar;
        loading.preferences = &loadTimes;
        // Clock and flag are reset together so that Update waits another full LOAD_SECONDS before
        // it reports this load finished.
        loadClock_ = 0;
        loaded_ = false;
    }

    // Both counters just go up; the remainder is taken where they are used.
    std::size_t next_ = 0;
    std::size_t side_ = 0;
    // Seconds since each timed part last began. They are separate so that a press of the button
    // restarts the load without disturbing the mover, toast or pulse.
    float moveClock_ = 0, toastClock_ = 0, pulseClock_ = 0, loadClock_ = 0;
    bool loaded_ = false;
};

// Makes a track with a fill stretched over it and returns the fill, not the track, so callers can
// attach whatever drives fillAmount. The fill starts empty.
ui::Image& Bar(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
               Color track, Color fill, ui::FillMethod method) {
    SceneObject& back = Node(parent, name, x, y, w, h);
    // Half the shorter side gives fully round ends: a bar 24 high gets a radius of 12. The fill
    // uses the same radius to match its track.
    Paint(back, track, ui::Shape::RoundedRect, std::min(w, h) / 2).raycastTarget = false;
    SceneObject& front = Node(back, "Fill", 0, 0, w, h);
    front.GetComponent<ui::UINode>()->Stretch();
    auto& img = Paint(front, fill, ui::Shape::RoundedRect, std::min(w, h) / 2);
    img.raycastTarget = false;
    img.fillMethod = method;
    img.fillAmount = 0;
    return img;
}

void BuildProgressCard(SceneObject& page, WidgetsDemo& demo) {
    SceneObject& card = Card(page, "Progress", "Pontos e progresso", 0, 256);

    // Points counting up from the last number shown.
    auto& points = Text(card, "Points", PAD, PAD, 200, 64, "0", 48, true, TEXT);
    points.wrap = false;
    Text(card, "PointsCaption", PAD, PAD + 64, 200, 32, "pontos", 24, false, SECONDARY);
    auto& count = points.gameObject().AddComponent<UI::IntCAText>();
    count.text = &points;
    count.number = &demo.points;
    // This object carries both the label and the counter, so Feed can restart the count by
    // switching it off and on.
    demo.pointsObject = &points.gameObject();

    // The share of right answers: a ring filled and tinted by one animated number.
    SceneObject& ring = Node(card, "Accuracy", PAD + 216, PAD, 128, 128);
    auto& track = Paint(ring, BORDER, ui::Shape::Ring);
    track.ringThickness = 14;
    track.raycastTarget = false;
    SceneObject& fillObj = Node(ring, "Fill", 0, 0, 128, 128);
    fillObj.GetComponent<ui::UINode>()->Stretch();
    auto& fill = Paint(fillObj, CORRECT, ui::Shape::Ring);
    // Same thickness as the track, so the fill covers it exactly.
    fill.ringThickness = 14;
    fill.raycastTarget = false;
    fill.fillMethod = ui::FillMethod::Radial360;
    fill.fillAmount = 0;
    auto& toFill = fillObj.AddComponent<UI::FloatVarToImageFill>();
    toFill.image = &fill;
    toFill.floatVar = &demo.accuracy;
    auto& tint = fillObj.AddComponent<UI::ImageGradientFloatVar>();
    tint.graphic = &fill;
    tint.gradient = &demo.accuracyColours;
    tint.number = &demo.accuracy;
    // This is what moves accuracy. The fill, the tint and the listener in WidgetsDemo's
    // constructor all read its output, so they stay together.
    auto& grow = fillObj.AddComponent<UI::FloatCA>();
    grow.input = &demo.accuracyTarget;
    grow.output = &demo.accuracy;
    auto& percent = Text(ring, "Percent", 0, 0, 128, 128, "0", 36, true, TEXT, TextAlign::Center);
    percent.wrap = false;
    percent.gameObject().GetComponent<ui::UINode>()->Stretch(0, 0, 0, 16);
    auto& percentText = percent.gameObject().AddComponent<UI::TMPTextIntVar>();
    percentText.input = &percent;
    percentText.intVar = &demo.accuracyPercent;
    // The percentage comes from a share between 0 and 1, so it does not reach -1.
    percentText.exeption = -1;
    auto& sign =
        Text(ring, "Sign", 0, 74, 128, 22, "% certas", 16, false, SECONDARY, TextAlign::Center);
    sign.wrap = false;

    // The week: bars whose heights follow animated numbers.
    const char* days[DAYS] = {"S", "T", "Q", "Q", "S"};
    constexpr float WEEK_X = PAD + 376;
    // Five days share a width of 232, or 46.4 each. A bar 28 wide is centred in its share by a
    // margin of 9.2, which puts the second bar 55.6 from WEEK_X.
    constexpr float STRIDE = 232.0f / DAYS;
    for (std::size_t i = 0; i < DAYS; ++i) {
        const float x = WEEK_X + STRIDE * static_cast<float>(i) + (STRIDE - 28) / 2;
        SceneObject& slot = Node(card, "Day" + std::to_string(i), x, PAD, 28, BAR_MAX);
        Paint(slot, PAGE, ui::Shape::RoundedRect, 14).raycastTarget = false;
        SceneObject& bar = Node(slot, "Bar", 0, 0, 28, 0);
        auto* barNode = bar.GetComponent<ui::UINode>();
        // Anchored at the bottom, so a new height grows it upward.
        barNode->anchorMin = barNode->anchorMax = {0.5f, 1};
        // The pivot must be on the bottom edge too. With a central one, half of each new height
        // would hang below the slot.
        barNode->pivot = {0.5f, 1};
        barNode->anchoredPosition = {0, 0};
        // The last day stands out in its own colour.
        Paint(bar, i == DAYS - 1 ? POINTS : PRIMARY, ui::Shape::RoundedRect, 14).raycastTarget =
            false;
        // The height passes from dayTarget through the FloatCA into dayHeight, and from there to
        // the bar.
        bar.AddComponent<UI::RectHeightFromFloatVar>().floatObj = &demo.dayHeight[i];
        auto& rise = bar.AddComponent<UI::FloatCA>();
        rise.input = &demo.dayTarget[i];
        rise.output = &demo.dayHeight[i];
        // The name is 48 wide and starts 10 to the left, so its middle is at x + 14, the middle of
        // the bar.
        auto& day = Text(card, "DayName" + std::to_string(i), x - 10, PAD + BAR_MAX + 8, 48, 24,
                         days[i], 20, true, SECONDARY, TextAlign::Center);
        day.wrap = false;
    }

    // The level bar, in the area's colour, filled a moment after the counter starts.
    auto& levelLabel = Text(card, "Level", PAD, 160, INNER, 40, "", 26, true, TEXT);
    levelLabel.wrap = false;
    auto& levelText = levelLabel.gameObject().AddComponent<UI::TMPTextStringVar>();
    levelText.text = &levelLabel;
    levelText.stringVar = &demo.levelName;
    // The variable takes the place of {0}, giving for example "Nível 2 · Atendimento".
    levelText.formating = "Nível {0}";
    auto& level =
        Bar(card, "LevelBar", PAD, 208, INNER, 24, BORDER, PRIMARY, ui::FillMethod::Horizontal);
    // Takes over from the PRIMARY colour passed to Bar, so the fill changes with each sample's
    // area.
    auto& levelColour = level.gameObject().AddComponent<UI::GraphicsColorVar>();
    levelColour.graphic = &level;
    levelColour.colorVar = &demo.areaColour;
    auto& levelFill = level.gameObject().AddComponent<UI::ImageFillCA>();
    levelFill.image = &level;
    levelFill.target = &demo.levelTarget;
    levelFill.curve = engine::AnimationCurve::EaseOut(0, 0, 0.8f, 1);
    demo.levelFill = &levelFill;
}

UI::ExpandingMesh& Hexagon(SceneObject& parent, const std::string& name, float x, float y,
                           float size, Color colour, float extent) {
    SceneObject& o = Node(parent, name, x, y, size, size);
    auto& mesh = o.AddComponent<UI::ExpandingMesh>();
    mesh.color = colour;
    // Every corner gets the same extent, so 1 fills the box with a regular outline, 0.58 makes a
    // smaller one inside it, and 0 folds the shape into its centre.
    mesh.range.fill(extent);
    return mesh;
}

void BuildRadarCard(SceneObject& page, WidgetsDemo& demo) {
    SceneObject& card = Card(page, "Radar", "Categorias", 304, 336);
    constexpr float SIZE = 232;
    constexpr float X = (WIDTH - SIZE) / 2, Y = 52;
    // All three share one box and are stacked in the order they are added: the border colour, the
    // page colour over its middle, then the chart, which stays folded until the graph plays.
    Hexagon(card, "Grid", X, Y, SIZE, BORDER, 1);
    Hexagon(card, "GridMiddle", X, Y, SIZE, PAGE, 0.58f);
    auto& chart = Hexagon(card, "Chart", X, Y, SIZE, PRIMARY, 0);
    chart.range[0] = 0;
    auto& chartColour = chart.gameObject().AddComponent<UI::ColorVarToGraphic>();
    chartColour.colorVar = &demo.areaColour;  // tints the chart on its own object
    auto& graph = chart.gameObject().AddComponent<UI::GraphCA>();
    graph.mesh = &chart;
    graph.curve = engine::AnimationCurve::EaseOut(0, 0, 1, 1);
    // The centre's entry goes in as well, so that position i in the list lines up with corner i of
    // the mesh.
    for (auto& c : demo.categories) {
        graph.ranges.push_back(&c);
    }
    demo.radar = &graph;

    // Each category named beside its corner.
    for (std::size_t i = 1; i < CORNERS; ++i) {
        const auto v = UI::ExpandingMesh::vertices[i];
        // Corner positions run from 0 to 1 with y pointing up, while the card's y points down,
        // hence the flip: a corner at y 1 lands on Y and one at y 0 on Y + 232.
        const float cx = X + v.x * SIZE, cy = Y + (1 - v.y) * SIZE;
        // Starts with the 180 by 28 label centred on the corner; the branches below then move it
        // outward.
        float lx = cx - 90, ly = cy - 14;
        TextAlign align = TextAlign::Center;
        if (v.x < 0.4f) {
            // The right edge ends at cx - 8, and right alignment puts the words against it. The
            // other side mirrors this with the same gap of 8.
            lx = cx - 188, align = TextAlign::Right;
        } else if (v.x > 0.6f) {
            lx = cx + 8, align = TextAlign::Left;
        } else {
            // Corners near the middle have their label above or below. Above, cy - 36 plus the
            // height of 28 leaves the same gap of 8.
            ly = v.y > 0.5f ? cy - 36 : cy + 8;
        }
        auto& name = Text(card, std::string("Category") + std::to_string(i), lx, ly, 180, 28,
                          CATEGORY_NAMES[i], 24, false, TEXT, align);
        name.wrap = false;
    }

    // The mean of the six, out of 10.
    auto& caption = Text(card, "AverageCaption", PAD + INNER - 140, 16, 140, 24, "média", 24, false,
                         SECONDARY, TextAlign::Right);
    caption.wrap = false;
    auto& mean =
        Text(card, "Average", PAD + INNER - 140, 40, 140, 44, "", 36, true, TEXT, TextAlign::Right);
    mean.wrap = false;
    auto& meanText = mean.gameObject().AddComponent<UI::TMPTextFloatVar>();
    meanText.input = &mean;
    // Despite its name, intVar is given a FloatVar here, so halves such as 7.5 can be passed.
    meanText.intVar = &demo.average;
}

void BuildMotionCard(SceneObject& page, WidgetsDemo& demo) {
    SceneObject& card = Card(page, "Motion", "Movimento e espera", 688, 216);

    // A tile that goes back and forth between two spots, turning on the way.
    for (int i = 0; i < 2; ++i) {
        SceneObject& slot =
            Node(card, i == 0 ? "SpotA" : "SpotB", PAD + static_cast<float>(i) * 232, 36, 72, 72);
        auto& look = Paint(slot, PAGE, ui::Shape::RoundedRect, 20);
        look.outlineWidth = 2;
        look.outlineColor = DISABLED;
        look.raycastTarget = false;
        auto* node = slot.GetComponent<ui::UINode>();
        // The second spot is turned by a quarter, which is where the tile's turning comes from.
        node->rotation = i == 0 ? 0.0f : 90.0f;
        // The order matters to Update, which alternates between index 0 and index 1.
        demo.slots[static_cast<std::size_t>(i)] = node;
    }
    // The tile is 56 wide in a spot of 72, so an offset of 8 on both axes centres it in the first
    // spot.
    SceneObject& mover = Node(card, "Mover", PAD + 8, 44, 56, 56);
    Paint(mover, PRIMARY, ui::Shape::RoundedRect, 16).raycastTarget = false;
    auto& arrow =
        Text(mover, "Arrow", 0, 0, 56, 56, "\u2192", 32, true, SURFACE, TextAlign::Center);
    arrow.wrap = false;
    arrow.gameObject().GetComponent<ui::UINode>()->Stretch();
    mover.AddComponent<UI::ColorVarToGraphic>().colorVar = &demo.areaColour;
    auto& go = mover.AddComponent<UI::GotoTarget>();
    go.target = &demo.moverTarget;
    go.Z = false;
    // The curve ends at 0.9, inside the 1.5 seconds between changes of target, so the tile rests
    // before it sets off again.
    go.curve = engine::AnimationCurve::EaseInOut(0, 0, 0.9f, 1);

    // A medal that pulses, pops on request, and sends up its points.
    SceneObject& medal = Node(card, "Medal", PAD + 336, 40, 64, 64);
    auto& medalLook = Paint(medal, POINTS, ui::Shape::Circle);
    medalLook.raycastTarget = false;
    auto& star = Text(medal, "Star", 0, 0, 64, 64, "\u2605", 34, true, SURFACE, TextAlign::Center);
    star.wrap = false;
    star.gameObject().GetComponent<ui::UINode>()->Stretch();
    auto& pulse = medal.AddComponent<UI::ScaleCA>();
    // The scale goes from 1 up to 1.18 and back to 1, so repeated pulses do not add up.
    pulse.curve.keys = {{0, 1, 0, 0}, {0.15f, 1.18f, 0, 0}, {0.45f, 1, 0, 0}};
    demo.pulse = &pulse;
    auto controller = std::make_shared<engine::anim::AnimatorController>();
    auto& idle = controller->AddState("Idle", 0.3f);
    idle.color = POINTS;
    // The name must be the same as the text Feed writes to starState. The state ends on the colour
    // Idle uses, so the medal looks the same afterwards.
    auto& pop = controller->AddState("Pop", 0.6f);
    pop.colorFrom = Color::FromHex(0xFFD27A);
    pop.color = POINTS;
    auto& animator = medal.AddComponent<engine::anim::Animator>();
    animator.SetController(controller);
    auto& request = medal.AddComponent<UI::StringVarToAnimatorPlay>();
    request.animationToPlay = &demo.starState;
    request.animator = &animator;

    auto& plus =
        Text(card, "PlusPoints", PAD + 320, 10, 96, 28, "+50", 22, true, POINTS, TextAlign::Center);
    plus.wrap = false;
    auto* plusNode = plus.gameObject().GetComponent<ui::UINode>();
    // Read at build time, before anything moves the chip. Update puts the chip back here, and the
    // destination below is worked out from it.
    demo.chipStart = plusNode->localPosition();
    auto& rise = plus.gameObject().AddComponent<UI::PositionCA>();
    rise.dest = demo.chipStart + Vector3{0, -8, 0};
    rise.curve = engine::AnimationCurve::EaseOut(0, 0, 0.6f, 1);
    demo.chip = &rise;

    // A toast that fades in, stays, fades out and switches itself off.
    SceneObject& toastObj = Node(card, "Toast", PAD + 424, 44, 184, 56);
    auto& toastLook = Paint(toastObj, CORRECT, ui::Shape::RoundedRect, 28);
    toastLook.raycastTarget = false;
    auto& toastText = Text(toastObj, "Label", 0, 0, 184, 56, "\u2713 Acertou!", 26, true, SURFACE,
                           TextAlign::Center);
    toastText.wrap = false;
    toastText.gameObject().GetComponent<ui::UINode>()->Stretch();
    auto& toast = toastObj.AddComponent<UI::AlphaActive>();
    // The fade is given the pill alone, which is why Update needs the pointers below to copy its
    // alpha to the words.
    toast.graphic = &toastLook;
    toast.time = 4;
    toast.scale = 1;
    demo.toast = &toast;
    demo.toastLook = &toastLook;
    demo.toastText = &toastText;

    // Waiting: a bar timed by the last load, and one that swings while the length is unknown.
    constexpr float HALF = (INNER - 24) / 2;
    // The two columns and the gap of 24 add up to INNER. This caption gives up 64 of its column to
    // the percentage at its right.
    Text(card, "LoadingCaption", PAD, 124, HALF - 64, 28, "Carregando a loja", 24, false, SECONDARY)
        .wrap = false;
    auto& loadingPercent = Text(card, "LoadingPercent", PAD + HALF - 64, 124, 64, 28, "0%", 24,
                                true, TEXT, TextAlign::Right);
    loadingPercent.wrap = false;
    auto& loading =
        Bar(card, "Loading", PAD, 164, HALF, 24, BORDER, PRIMARY, ui::FillMethod::Horizontal);
    // The fill's own object, where RestartLoading will put the loading component.
    demo.loadingObject = &loading.gameObject();
    demo.loadingBar = &loading;
    demo.loadingLabel = &loadingPercent;

    Text(card, "WaitingCaption", PAD + HALF + 24, 124, HALF, 28, "Aguardando a rede", 24, false,
         SECONDARY)
        .wrap = false;
    auto& waiting = Bar(card, "Waiting", PAD + HALF + 24, 164, HALF, 24, BORDER, TIMEOUT,
                        ui::FillMethod::Horizontal);
    // Nothing in WidgetsDemo feeds this bar, so a press of the button does not restart it.
    auto& swing = waiting.gameObject().AddComponent<UI::SpriteAnimFill>();
    swing.image = &waiting;
    swing.min = 0;
    swing.max = 1;
    swing.speed = 0.8f;
}

}  // namespace

void BuildWidgetsPage(SceneObject& page) {
    // Added before the cards, because their builders store the addresses of its variables in the
    // widgets.
    auto& demo = page.AddComponent<WidgetsDemo>();
    // The page's theme colour is set again whenever the page comes back.
    auto& theme = page.AddComponent<UI::ColorVarExtra>();
    theme.colorVar = &demo.areaColour;
    theme.onEnableColor = PRIMARY;
    BuildProgressCard(page, demo);
    BuildRadarCard(page, demo);
    BuildMotionCard(page, demo);
    auto& again = MakeButton(page, "Again", MARGIN, 1008, WIDTH, 96, "Animar de novo");
    // The capture refers to the component itself, not to a local, so it still holds after this
    // function returns. Button and component both belong to the page.
    again.onClick.AddListener([&demo] { demo.Feed(); });
}

}  // namespace gallery
