/*
 * Starts the game behind a splash page: loads the main scene, fades the page out and unloads the
 * scene it came from. Boot waits, subscribes to scene loads and starts the load; Update copies its
 * progress into a shared variable, which ProgressFill turns into the bar's length. OnSceneLoaded
 * then activates the new scene, triggers the fade and schedules Unload. BuildSplash creates and
 * wires all of this under an inactive root and switches it on last.
 */
#include "ui/Splash.h"

#include "backend/Records.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/UIBase.h"

Splash::Splash() {
    // Invoke finds the operation by this name, so it is registered before OnSceneLoaded can
    // schedule it.
    RegisterOperation("Unload", [this] { Unload(); });
}

void Splash::Start() {
    StartRoutine(Boot());
}

engine::Routine Splash::Boot() {
    // Touch each record kind once, so their schemas are built before the
    // main scene needs them.
    {
        NuvBackend::QuestionTheme theme;
        theme.Name = "Theme";
        engine::Log::Info(*theme.Name);
    }
    {
        NuvBackend::QuestionArea area;
        area.Name = "Area";
        engine::Log::Info(*area.Name);
    }
    {
        NuvBackend::NuvPlayerRank rank;
        rank.Name = "Player";
        engine::Log::Info(*rank.Name);
    }
    // The variable outlives this screen's wiring, so the bar is put back to empty before the wait.
    if (progression) {
        progression->Value(0);
    }
    co_await engine::WaitSeconds{waitBeforeLoad};
    // Subscribed before the load is started, so that even a load that finishes quickly is noticed.
    subscription_ = world().OnSceneLoaded([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    operation_ = world().LoadSceneAsync(sceneToLoad);
}

// operation_ is empty until the wait in Boot is over, so the bar stays at 0 until then.
void Splash::Update() {
    if (operation_ && progression) {
        progression->Value(operation_->progress());
    }
}

void Splash::OnSceneLoaded(engine::Scene& scene) {
    // Another scene's load leaves the subscription in place, and the splash goes on waiting for
    // its own.
    if (scene.name() != sceneToLoad) {
        return;
    }
    // 0 stands for no subscription. Removing it here keeps a later load of the same scene from
    // running the hand-over twice, and OnDestroy then has nothing left to remove.
    if (subscription_ != 0) {
        world().RemoveSceneLoaded(subscription_);
        subscription_ = 0;
    }
    // Done before OnSceneLoad, so its listeners already find the new scene active.
    world().SetActiveScene(scene);
    OnSceneLoad.Invoke();
    if (animator) {
        animator->SetTrigger("Hide");
    }
    // The delay has to cover the fade, or the scene would go while its page is still visible.
    Invoke("Unload", UNLOAD_DELAY);
}

void Splash::Unload() {
    world().UnloadSceneAsync(currentScene);
}

// Paired with OnDisable, so the page stops counting as covering once the splash is switched off.
void Splash::OnEnable() {
    if (page) {
        UI::UIBase::AddCoveringPage(*page);
    }
}

void Splash::OnDisable() {
    if (page) {
        UI::UIBase::RemoveCoveringPage(*page);
    }
}

void Splash::OnDestroy() {
    // The callback holds this object's pointer, so it must not stay subscribed when the splash is
    // destroyed before the load is done.
    if (subscription_ != 0) {
        world().RemoveSceneLoaded(subscription_);
        subscription_ = 0;
    }
}

void ProgressFill::OnEnable() {
    if (progress) {
        subscriptions_.Add(progress->ValueChange,
                           Delegate<float>::Bind<&ProgressFill::OnProgress>(this));
        // ValueChange reports later changes, so the value already there is applied by hand.
        OnProgress(progress->Value());
    }
}

void ProgressFill::OnDisable() {
    subscriptions_.Clear();
}

void ProgressFill::OnProgress(const float& value) {
    if (fill) {
        // Kept within 0 to 1: -0.2 gives an empty bar and 1.3 a full one.
        fill->fillAmount = value < 0 ? 0 : (value > 1 ? 1 : value);
    }
}

// The progress variable is kept by pointer in both the splash and the bar, so it must outlive the
// screen.
SplashScreen BuildSplash(engine::Scene& boot, const UI::Strings& strings, FloatVar& progress,
                         const std::string& sceneToLoad, const std::string& currentScene,
                         float waitBeforeLoad) {
    namespace ui = engine::ui;
    using namespace UI::Kit;
    using engine::render::TextAlign;
    SplashScreen s;
    engine::SceneObject& root = boot.CreateObject("Splash");
    root.SetActive(false);  // switched on once wired, so each part starts with its wiring
    s.root = &root;
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.sortOrder = 100;
    engine::SceneObject& page = root.CreateChild("Page");
    page.AddComponent<ui::UINode>().Stretch();
    auto& bg = Fill(page, PRIMARY);
    bg.raycastTarget = true;  // nothing below takes taps while loading
    const float mark = 192;
    engine::SceneObject& circle = Node(page, "Mark", CANVAS_W / 2 - mark / 2, 400, mark, mark);
    Fill(circle, SURFACE, ui::Shape::Circle);
    auto& q = Text(circle, "Symbol", 0, 0, mark, mark, "?", 120, true, PRIMARY, TextAlign::Center);
    q.wrap = false;
    Text(page, "Title", MARGIN, 624, WIDTH, 72, "NuvQuiz", 48, true, SURFACE, TextAlign::Center);
    Text(page, "Loading", MARGIN, 904, WIDTH, 48, strings.Get("splash.loading"), 30, false, SURFACE,
         TextAlign::Center);
    engine::SceneObject& bar = Node(page, "Bar", 96, 968, CANVAS_W - 192, 24);
    Fill(bar, PRIMARY_PRESSED, ui::Shape::RoundedRect, 12);
    // As wide as the track, 720 - 192 = 528 points; fillAmount decides how much of it shows, so
    // 0.25 gives 132.
    engine::SceneObject& fillObj = Node(bar, "Fill", 0, 0, CANVAS_W - 192, 24);
    s.bar = &Fill(fillObj, SURFACE, ui::Shape::RoundedRect, 12);
    s.bar->fillMethod = ui::FillMethod::Horizontal;
    s.bar->fillAmount = 0;
    auto& follow = fillObj.AddComponent<ProgressFill>();
    follow.progress = &progress;
    follow.fill = s.bar;

    auto controller = std::make_shared<engine::anim::AnimatorController>();
    controller->AddParameter("Hide", engine::anim::ParameterType::Trigger);
    auto& shown = controller->AddState("Shown", 0.0f);
    shown.alpha = 1.0f;
    auto& hidden = controller->AddState("Hidden", Splash::FADE_OUT);
    hidden.alpha = 0.0f;
    hidden.ease = engine::AnimationCurve::EaseIn(0, 0, 1, 1);
    controller->SetEntryState("Shown");
    // There is no way back from Hidden: one trigger ends the splash for good.
    controller->AddTransition("Shown", "Hidden").WhenTrigger("Hide");
    auto& animator = page.AddComponent<engine::anim::Animator>();
    animator.SetController(controller);

    // On the root, not the page: with waitBeforeLoad at 0 the page is switched off below, yet
    // Start and the load still run.
    s.splash = &root.AddComponent<Splash>();
    s.splash->animator = &animator;
    s.splash->page = page.GetComponent<ui::UINode>();
    s.splash->sceneToLoad = sceneToLoad;
    s.splash->currentScene = currentScene;
    s.splash->progression = &progress;
    s.splash->waitBeforeLoad = waitBeforeLoad;
    // No splash time, no splash: the game loads at once and its first screen comes in
    // with nothing to wait for (automated runs).
    page.SetActive(waitBeforeLoad > 0);
    root.SetActive(true);
    return s;
}
