// Bindings from variables to colours, fills, sizes and texts: what they apply on
// activation, whether they follow every assignment or only changes, and that they
// stop when their object becomes inactive.
#include <gtest/gtest.h>

#include <string>

#include "WidgetRig.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"
#include "tests/support/MissingWires.h"
#include "widgets/ColorBindings.h"
#include "widgets/SizeBindings.h"
#include "widgets/TextBindings.h"

namespace {

using engine::Color;
using widgets_test::WidgetRig;

// Three clearly different tints let an assertion tell which writer came last.
const Color RED = Color::FromHex(0xE0453A);
const Color GREEN = Color::FromHex(0x1FA463);
const Color BLUE = Color::FromHex(0x2F6FEB);

struct BindingsTest : ::testing::Test, WidgetRig {};

// Tint bindings differ in one thing: whether an assignment of the same colour reapplies.
TEST_F(BindingsTest, TintFollowsTheColourOnChangesOrOnEverySet) {
    for (const bool everySet : {false, true}) {
        SCOPED_TRACE(everySet ? "ColorVarToGraphic" : "GraphicsColorVar");
        // Declared before the rig so that it is destroyed after it: the binding inside the rig
        // keeps a pointer to this variable.
        ColorVar colour(RED);
        WidgetRig rig;
        auto& o = rig.Object("Chip");
        auto& image = rig.Picture(o);
        if (everySet) {
            o.AddComponent<UI::ColorVarToGraphic>().colorVar = &colour;  // finds the image
        } else {
            auto& b = o.AddComponent<UI::GraphicsColorVar>();
            b.graphic = &image;
            b.colorVar = &colour;
        }
        o.SetActive(true);
        EXPECT_EQ(image.color, RED);  // applied on activation
        colour.Value(GREEN);
        EXPECT_EQ(image.color, GREEN);
        image.color = BLUE;  // something else tints it
        // This step separates the two bindings. The variable already holds GREEN, so it raises a
        // set but no change: ColorVarToGraphic paints over the BLUE, and GraphicsColorVar leaves
        // it.
        colour.Value(GREEN);
        EXPECT_EQ(image.color, everySet ? GREEN : BLUE);
        o.SetActive(false);
        colour.Value(RED);
        EXPECT_EQ(image.color, everySet ? GREEN : BLUE);  // not listening while inactive
        // The RED assigned while the object was inactive was missed. Activation reads the current
        // value, so the image catches up without a new assignment.
        o.SetActive(true);
        EXPECT_EQ(image.color, RED);
        o.SetActive(false);
    }
}

// The component's own colour is left at its default, White. The three sets are the first
// activation, the test's RED and the second activation, so a value changed in between is
// overwritten each time.
TEST_F(BindingsTest, ColorVarExtraAssignsItsColourOnEveryActivation) {
    ColorVar colour(RED);
    int sets = 0;
    colour.ValueSet += DelegateGeneric<Color>([&](const Color&) { ++sets; });
    auto& o = Object("Theme");
    o.AddComponent<UI::ColorVarExtra>().colorVar = &colour;
    o.SetActive(true);
    EXPECT_EQ(colour.Value(), Color::White());
    colour.Value(RED);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(colour.Value(), Color::White());
    EXPECT_EQ(sets, 3);
}

TEST_F(BindingsTest, GradientTintFollowsEveryAssignmentOfTheNumber) {
    GradientVar gradient;
    engine::Gradient g;
    // Black at 0 and white at 1 make each colour channel equal to the number, so 0.5 must give a
    // mid grey.
    g.colorKeys = {{Color{0, 0, 0, 1}, 0}, {Color{1, 1, 1, 1}, 1}};
    gradient.Value(g);
    FloatVar number(0.5f);
    auto& o = Object("Heat");
    auto& image = Picture(o);
    auto& b = o.AddComponent<UI::ImageGradientFloatVar>();
    b.graphic = &image;
    b.gradient = &gradient;
    b.number = &number;
    o.SetActive(true);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4);
    // The green channel of RED is 0x45 / 255, about 0.27, so reading 0.5 afterwards proves that
    // the equal number was applied again.
    image.color = RED;
    number.Value(0.5f);  // the same value still reapplies
    EXPECT_NEAR(image.color.g, 0.5f, 1e-4);
    number.Value(1);
    EXPECT_EQ(image.color, (Color{1, 1, 1, 1}));
    // The variables are locals and go away before the rig does. Switching the object off first
    // leaves no binding listening to them.
    o.SetActive(false);
}

// The two bindings listen differently. Fill reacts to changes and height to every assignment, and
// both leave the initial 1 and 100 alone until their variable is first assigned.
TEST_F(BindingsTest, FillAndHeightFollowTheirVariables) {
    FloatVar fill(0.3f), height(40);
    auto& o = Object("Bar");
    auto* node = o.GetComponent<engine::ui::UINode>();
    auto& image = Picture(o, 1);
    auto& toFill = o.AddComponent<UI::FloatVarToImageFill>();
    toFill.image = &image;
    toFill.floatVar = &fill;
    o.AddComponent<UI::RectHeightFromFloatVar>().floatObj = &height;
    o.SetActive(true);
    // Neither applies on activation.
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
    EXPECT_FLOAT_EQ(node->size().y, 100);
    fill.Value(0.75f);
    height.Value(64);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_EQ(node->size(), (engine::Vector2{100, 64}));  // width kept
    // Both targets are moved away without their variables knowing. Assigning the same values again
    // then leaves the fill at 0.1 but brings the height back from 10 to 64.
    image.fillAmount = 0.1f;
    node->SetSize({100, 10});
    fill.Value(0.75f);  // fill follows changes only
    height.Value(64);   // height follows every assignment
    EXPECT_FLOAT_EQ(image.fillAmount, 0.1f);
    EXPECT_FLOAT_EQ(node->size().y, 64);
    o.SetActive(false);
    height.Value(20);
    EXPECT_FLOAT_EQ(node->size().y, 64);
}

// The height is looked at on a timer, not reported by the node, so a change shows up only at the
// next look. The starting value of -5 could not be a height, which makes the first write easy to
// recognise.
TEST_F(BindingsTest, NodeHeightIsPolledIntoTheVariableWhileActive) {
    FloatVar out(-5);
    int sets = 0;
    out.ValueSet += DelegateGeneric<float>([&](const float&) { ++sets; });
    auto& watched = Object("List");
    watched.SetActive(true);
    auto* node = watched.GetComponent<engine::ui::UINode>();
    auto& o = Object("Watcher");
    auto& poll = o.AddComponent<UI::RectHeightToFloatVar>();
    poll.rect = node;
    poll.floatObj = &out;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(out.Value(), -5);  // the first look is a moment later
    Frames(1);
    EXPECT_FLOAT_EQ(out.Value(), 100);
    EXPECT_FLOAT_EQ(poll.currentHeight, 100);
    // The difference of 0.0005 is large enough for a float near 100 to hold, so it is the
    // threshold that keeps sets at 1 and not rounding.
    node->SetSize({100, 100.0005f});  // below the threshold
    Frames(8);
    EXPECT_EQ(sets, 1);
    node->SetSize({100, 180});
    Frames(2);  // one quarter second: one more look
    EXPECT_FLOAT_EQ(out.Value(), 180);
    EXPECT_EQ(sets, 2);
    o.SetActive(false);
    // Resized while the watcher is inactive: a full second of frames passes without a look, and
    // the new height arrives on the first frame after activation.
    node->SetSize({100, 30});
    Frames(8);
    EXPECT_FLOAT_EQ(out.Value(), 180);
    o.SetActive(true);  // polling again from activation
    Frames(1);
    EXPECT_FLOAT_EQ(out.Value(), 30);
    o.SetActive(false);
}

// A value equal to exeption is skipped and the label keeps its earlier text. The variable starts
// at 7, which is no row's exception, so the label reads "7" before each assignment, and "7"
// afterwards means the value was skipped.
TEST_F(BindingsTest, IntLabelSkipsItsExceptionValue) {
    struct Case {
        std::int32_t exeption;
        std::int32_t set;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "7"},    // the exception leaves the label as it was
        {0, 12, "12"},  //
        {-1, 0, "0"},   // another exception lets 0 through
        {12, 12, "7"},  //
        {0, -3, "-3"},  //
    };
    for (const auto& c : cases) {
        IntVar number(7);
        WidgetRig rig;
        auto& o = rig.Object("Score");
        auto& label = rig.Text(o, "?");
        auto& b = o.AddComponent<UI::TMPTextIntVar>();
        b.input = &label;
        b.intVar = &number;
        // Set before activation, because the label is first written at that moment.
        b.exeption = c.exeption;
        o.SetActive(true);
        EXPECT_EQ(label.text(), "7");
        number.Value(c.set);
        EXPECT_EQ(label.text(), c.shown) << c.exeption << " " << c.set;
        o.SetActive(false);
    }
}

// The label shows the fewest digits that still read back as the same float. A third therefore
// needs "0.33333334", while 0.1f stays "0.1". All seven digits of 1234567 are kept, where a
// six-digit format would round them, and 1e20 switches to an exponent because that is shorter.
TEST_F(BindingsTest, FloatLabelUsesTheShortestGeneralFormat) {
    struct Case {
        float value;
        const char* shown;
    };
    const Case cases[] = {{0.1f, "0.1"},           {3, "3"},        {-2.5f, "-2.5"},
                          {1e20f, "1e+20"},        {0.75f, "0.75"}, {1234567, "1234567"},
                          {1.0f / 3, "0.33333334"}};
    FloatVar number(99);
    auto& o = Object("Average");
    auto& label = Text(o);
    auto& b = o.AddComponent<UI::TMPTextFloatVar>();
    b.input = &label;
    // Despite its name, the intVar field of this component takes a FloatVar.
    b.intVar = &number;
    o.SetActive(true);
    EXPECT_EQ(label.text(), "99");
    for (const auto& c : cases) {
        number.Value(c.value);
        EXPECT_EQ(label.text(), c.shown);
    }
    o.SetActive(false);
}

// Only {0} is a placeholder, and each occurrence is replaced. An empty format shows the value
// alone, a format without {0} hides the value, and {1} stays as plain text.
TEST_F(BindingsTest, StringLabelFillsEveryPlaceholderOfItsFormat) {
    struct Case {
        const char* formating;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"", "Ana", "Ana"},
        {"Olá, {0}!", "Ana", "Olá, Ana!"},
        {"{0} e {0}", "Bia", "Bia e Bia"},
        {"sem marcador", "Ana", "sem marcador"},
        {"{0}", "{0}", "{0}"},  // the value is not read as a format again
        {"{1} {0}", "x", "{1} x"},
    };
    for (const auto& c : cases) {
        StringVar name("");
        WidgetRig rig;
        auto& o = rig.Object("Name");
        auto& label = rig.Text(o, "?");
        auto& b = o.AddComponent<UI::TMPTextStringVar>();
        b.text = &label;
        b.stringVar = &name;
        b.formating = c.formating;
        o.SetActive(true);
        // Assigned after activation, so the label's text comes from following the variable and not
        // from the first write.
        name.Value(c.value);
        EXPECT_EQ(label.text(), c.shown) << c.formating;
        o.SetActive(false);
    }
}

// The edits are counted as follows: activation writes "Rita" (1), the player types "Ritinha" (2),
// the variable catching up writes nothing, and "Bia" is written (3).
TEST_F(BindingsTest, InputFieldTakesTheStringOnlyWhenItDiffers) {
    StringVar nick("Rita");
    auto& o = Object("Nickname");
    auto& field = o.AddComponent<engine::ui::InputField>();
    int edits = 0;
    // Added before activation so that the first write into the field is counted too.
    field.onValueChanged.AddListener([&](const std::string&) { ++edits; });
    auto& b = o.AddComponent<UI::TMPInputStringVar>();
    b.input = &field;
    b.stringVar = &nick;
    o.SetActive(true);
    EXPECT_EQ(field.text(), "Rita");
    EXPECT_EQ(edits, 1);
    field.SetText("Ritinha");  // typed by the player
    nick.Value("Ritinha");     // the variable catches up: no second edit event
    EXPECT_EQ(edits, 2);
    nick.Value("Bia");
    EXPECT_EQ(field.text(), "Bia");
    EXPECT_EQ(edits, 3);
    o.SetActive(false);
}

// Each error names the component, the object and the unset field. ColorVarToGraphic can look for a
// graphic on its own object, but Broken has none, so that wire is reported as well.
TEST_F(BindingsTest, MissingWiresAreNamedOnActivation) {
    nuvtest::ExpectMissingWires();
    engine::LogCapture log;
    auto& o = Object("Broken");
    o.AddComponent<UI::TMPTextIntVar>();
    o.AddComponent<UI::ColorVarToGraphic>();
    o.SetActive(true);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Missing wire: TMPTextIntVar on Broken.intVar"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Missing wire: ColorVarToGraphic on Broken.graphic"));
    o.SetActive(false);
}

}  // namespace
