// A headless play screen: the session, the timer and the three choice presenters
// wired as the app wires them, with recorders in place of the widgets.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Callbacks.h"
#include "framework/Invoker.h"
#include "framework/Variables.h"
#include "gamedata/StatisticsChannels.h"
#include "quiz/Core.h"
#include "quiz/PlayChannels.h"
#include "quiz/PresenterWiring.h"
#include "quiz/QuizAssets.h"
#include "quiz/QuizViews.h"
#include "quiz/Timmer.h"
#include "tests/support/WaitFor.h"

namespace quiztest {

using namespace AwsApi::Questions;
using Quiz::QuestionResult;

// Keeps the last text set, so a test can read what the player would see.
struct FakeText : Quiz::TextView {
    std::string text;
    void SetText(const std::string& t) override { text = t; }
};

// Keeps the whole history of triggers, while Look gives the latest one, or an empty string before
// the first. Labels and the interactable flag hold just their last value.
struct FakeButton : Quiz::ButtonView {
    std::string label;
    std::vector<std::string> triggers;
    bool interactable = true;
    void SetLabel(const std::string& t) override { label = t; }
    void SetTrigger(const std::string& t) override { triggers.push_back(t); }
    void SetInteractable(bool on) override { interactable = on; }
    std::string Look() const { return triggers.empty() ? "" : triggers.back(); }
};

// Has a size but no pixels, which is enough for code that asks for width and height.
struct FakePicture : Quiz::DecodedPicture {
    int w, h;
    FakePicture(int width, int height) : w(width), h(height) {}
    int Width() const override { return w; }
    int Height() const override { return h; }
};

// "PIC" + width byte + height byte is a picture; anything else is not.
struct FakeDecoder : Quiz::PictureDecoder {
    std::shared_ptr<Quiz::DecodedPicture> Decode(
        const std::vector<std::uint8_t>& bytes) const override {
        // Five bytes are the least a picture can have: three for the tag and one for each side.
        // Bytes after the fifth are ignored.
        if (bytes.size() < 5 || bytes[0] != 'P' || bytes[1] != 'I' || bytes[2] != 'C') {
            return nullptr;
        }
        return std::make_shared<FakePicture>(bytes[3], bytes[4]);
    }
};

// Counts every call to ShowPicture, including one that passes null to clear the view, so shows can
// be above zero while shown is null.
struct FakePictureView : Quiz::PictureView {
    std::shared_ptr<Quiz::DecodedPicture> shown;
    float aspect = 0;
    int shows = 0;
    void ShowPicture(const std::shared_ptr<Quiz::DecodedPicture>& p) override {
        shown = p;
        ++shows;
    }
    void SetAspectRatio(float r) override { aspect = r; }
};

// Writes what FakeDecoder reads: 64 by 36 becomes the tag followed by the bytes 64 and 36. Each
// side has a single byte, so sizes must stay within 0 to 255; 300 would come back as 44. The file
// is closed on return and can be loaded at once.
inline void WritePicture(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "PIC" << static_cast<char>(w) << static_cast<char>(h);
}

// Sets the memory category but no theme or difficulty; a test that needs those fills them in
// afterwards.
inline std::shared_ptr<BooleanQuestion> MakeBoolean(std::string id, bool answer,
                                                    std::string text = "The sky is blue") {
    auto q = std::make_shared<BooleanQuestion>();
    q->Id = std::move(id);
    q->Question = std::move(text);
    q->Answer = answer;
    q->Category = GameData::StatisticsChannels::MEMORY;
    return q;
}

// The correct answer counts from one while the presenter's buttons count from zero, so correct = 2
// means buttons[1].
inline std::shared_ptr<ObjectiveQuestion> MakeObjective(std::string id, int correct,
                                                        std::vector<std::string> answers) {
    auto q = std::make_shared<ObjectiveQuestion>();
    q->Id = std::move(id);
    q->Question = "Which one?";
    q->CorrectAnswer = correct;
    q->Answers = std::move(answers);
    q->Category = GameData::StatisticsChannels::OBSERVATION;
    return q;
}

// Numbers the correct answer from one, like MakeObjective. The last segment of uri is the file
// name under which the picture is looked for on the device.
inline std::shared_ptr<ImageQuestion> MakeImage(std::string id, int correct,
                                                std::vector<std::string> answers, std::string uri) {
    auto q = std::make_shared<ImageQuestion>();
    q->Id = std::move(id);
    q->Question = "What is shown?";
    q->CorrectAnswer = correct;
    q->Answers = std::move(answers);
    q->ImageUri = std::move(uri);
    q->Category = GameData::StatisticsChannels::DISCERNMENT;
    return q;
}

// The session's channels are the rig's own members, as the game holds them.
class QuizRig : public Quiz::PlayChannels {
public:
    // Buttons made for each answer list; a question may have fewer answers, as those with two or
    // three in the tests do.
    static constexpr int SLOTS = 4;
    // Shared by the world's clock and by Step, so that a duration in seconds turns into the right
    // number of frames.
    static constexpr double STEP = 1.0 / 60.0;

    FakeText trueFalseText, objectiveText, imageText;
    FakeButton trueView, falseView;
    FakeButton objectiveViews[SLOTS], imageViews[SLOTS];
    FakePictureView picture;

    // After the assets and widgets, so it is torn down while they still exist.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(STEP)};

    // Borrowed pointers into the world, which owns the objects; they are set in the constructor
    // and must not be used once the world is gone.
    Quiz::Core* core = nullptr;
    Quiz::Timmer* timer = nullptr;
    Quiz::TrueFalse* trueFalse = nullptr;
    Quiz::Objective* objective = nullptr;
    Quiz::ImageObjective* image = nullptr;
    engine::SceneObject* root = nullptr;

    // Every announcement and presenter event, in order.
    std::vector<std::string> log;

    // Builds the scene switched off, then sets the fields, wires the channels, adds the recorders
    // and activates the root last. The times are parameters so that a test can shorten or lengthen
    // the animations.
    explicit QuizRig(float introTime = 0.5f, float outroTime = 0.5f) {
        // The current world is global, so one rig at a time can hold it; the destructor clears it
        // again.
        engine::World::SetCurrent(&world);
        root = &world.CreateObject("Play");
        root->SetActive(false);  // composed first, switched on once wired
        core = &root->AddComponent<Quiz::Core>();
        timer = &root->CreateChild("Timer").AddComponent<Quiz::Timmer>();

        auto& tfObject = root->CreateChild("TrueFalse");
        // Each presenter's object is off in its own right, so activating the root at the end does
        // not show it. Its turn comes with InitQuestion.
        tfObject.SetActive(false);
        trueFalse = &tfObject.AddComponent<Quiz::TrueFalse>();
        trueFalse->question = &trueFalseText;
        trueFalse->questionButtonTrue = &MakeButton(tfObject, "True", trueView);
        trueFalse->questionButtonFalse = &MakeButton(tfObject, "False", falseView);

        auto& objObject = root->CreateChild("Objective");
        objObject.SetActive(false);
        objective = &objObject.AddComponent<Quiz::Objective>();
        objective->question = &objectiveText;
        for (int i = 0; i < SLOTS; ++i) {
            // The order of insertion gives the index that a press reports, so Answer0 must come
            // first. Each button is paired with the recorder of the same index.
            objective->buttons.push_back(
                &MakeButton(objObject, "Answer" + std::to_string(i), objectiveViews[i]));
        }

        auto& imgObject = root->CreateChild("ImageObjective");
        imgObject.SetActive(false);
        image = &imgObject.AddComponent<Quiz::ImageObjective>();
        image->question = &imageText;
        image->image = &picture;
        image->decoder = std::make_shared<FakeDecoder>();
        for (int i = 0; i < SLOTS; ++i) {
            image->buttons.push_back(
                &MakeButton(imgObject, "Answer" + std::to_string(i), imageViews[i]));
        }

        // The casts give the braced list a single element type, which the three different pointer
        // types would not do by themselves.
        for (Quiz::QuestionBaseUI* p : {static_cast<Quiz::QuestionBaseUI*>(trueFalse),
                                        static_cast<Quiz::QuestionBaseUI*>(objective),
                                        static_cast<Quiz::QuestionBaseUI*>(image)}) {
            p->animationIntroTime = introTime;
            p->animationOutroTime = outroTime;
            // The presenter tests step just short of these waits and then just past them, so
            // changing either value means changing their steps.
            p->animationCorrectWait = 1.0f;
            p->animationIncorrectWait = 1.5f;
            // Attached before the wiring below, so the recorder is added to each event ahead of
            // the listeners that react to it.
            Watch(*p);
        }

        // The rig is itself the set of channels, so Timer() and Assets() hand its own members to
        // the components, and a test can raise or read the same ones.
        Quiz::WireTimer(*timer, Timer());
        Quiz::WireChoicePresenters(*core, trueFalse, objective, image, Timer());
        Quiz::WireSession(*core, Assets());
        // The session alone: an empty quiz ends with an empty result, as it does
        // wherever nobody takes the "no questions" case.
        core->noQuestions = nullptr;

        gameStart.Event += DelegateVoid([this] { log.push_back("gameStart"); });
        gameEnd.Event += DelegateVoid([this] { log.push_back("gameEnd"); });
        questionResult.ValueSet +=
            Delegate<Quiz::QuestionResultPtr>([this](const Quiz::QuestionResultPtr& r) {
                log.push_back("questionResult " + Name(r));
            });
        quizProgression.OnRise += Delegate<Quiz::QuestionResultPtr, Quiz::QuestionResultListPtr>(
            [this](const Quiz::QuestionResultPtr& r, const Quiz::QuestionResultListPtr& before) {
                // The history does not yet hold the current answer, so the first one logs "after
                // 0". A null history counts as empty.
                log.push_back("quizProgression " + Name(r) + " after " +
                              std::to_string(before ? before->size() : 0));
            });
        gameResult.ValueSet += Delegate<std::shared_ptr<Quiz::QuizResult>>(
            [this](const std::shared_ptr<Quiz::QuizResult>& r) {
                // A null result and one without a list both log 0, so the recorder can be called
                // in either case.
                log.push_back("gameResult " + std::to_string(r && r->QuestionResults
                                                                 ? r->QuestionResults->size()
                                                                 : 0));
            });
        // Last, so that no component becomes active before its fields, channels and recorders are
        // in place.
        root->SetActive(true);
    }
    // The body runs before the members are destroyed, so the global pointer is already cleared
    // when the world is torn down.
    ~QuizRig() { engine::World::SetCurrent(nullptr); }
    // The recorders capture this and the views are held by address, so a copy would still report
    // to the first rig.
    QuizRig(const QuizRig&) = delete;
    QuizRig& operator=(const QuizRig&) = delete;

    // Gives "Correct:tf1" for a right answer to tf1, "Correct:" when the result has no question
    // and "null" when there is no result.
    static std::string Name(const Quiz::QuestionResultPtr& r) {
        if (!r) {
            return "null";
        }
        return std::string(Quiz::TypeName(r->Result)) + ":" +
               (r->Question ? r->Question->IdText() : "");
    }

    // Rounds to the nearest whole frame: 0.45 s runs 27 frames and 0.1 s runs 6. Less than half a
    // frame runs none, and the duration must not be negative.
    void Step(double duration) {
        world.RunFrames(static_cast<std::uint64_t>(duration / STEP + 0.5));
    }
    void Frame() { world.Frame(); }
    // Frames until `done`, but none while the picture worker decodes: the question's
    // clock runs only once the worker has handed its result over.
    ::testing::AssertionResult FramesAfterPicture(const std::function<bool()>& done) {
        return nuvtest::RunUntil(
            done,
            [this] {
                // While a load is pending the poll passes without a frame, so a slow worker costs
                // real time but none of the question's seconds.
                if (image->PendingLoads() == 0) {
                    Frame();
                }
            },
            "the question's picture");
    }

    // Keeps a share of the main list in mainList, so a test can see what the session has taken
    // out. Without extras there are no spares, and the session is handed a null pointer for them.
    void Start(QuestionSequence main, std::shared_ptr<QuestionSequence> extras = nullptr) {
        mainList = std::make_shared<QuestionSequence>(std::move(main));
        questionListInit.SetLists(mainList, extras);
    }
    std::shared_ptr<QuestionSequence> mainList;

    // Matches at position 0 and nowhere else, so "Objective." leaves out "ImageObjective.onShow".
    // An empty prefix gives the whole log.
    std::vector<std::string> Filter(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            if (l.rfind(prefix, 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }

private:
    // Makes the button a child of the presenter's object, so it goes on and off with it. The view
    // is held by address and must outlive the button, which the order of the rig's members
    // provides.
    Quiz::QuestionButton& MakeButton(engine::SceneObject& parent, const std::string& name,
                                     FakeButton& view) {
        auto& b = parent.CreateChild(name).AddComponent<Quiz::QuestionButton>();
        b.button = &view;
        return b;
    }
    // Copies the object's name into each recorder, giving entries such as "TrueFalse.onShow". The
    // dot is relied on: tests use it to pick out one presenter or to drop all presenter events.
    void Watch(Quiz::QuestionBaseUI& p) {
        const std::string kind = p.gameObject().name();
        p.onShow.AddListener([this, kind] { log.push_back(kind + ".onShow"); });
        p.onStart.AddListener([this, kind] { log.push_back(kind + ".onStart"); });
        p.onStop.AddListener([this, kind] { log.push_back(kind + ".onStop"); });
        p.onResult.AddListener([this, kind](const Quiz::QuestionResultPtr& r) {
            log.push_back(kind + ".onResult " + Name(r));
        });
        p.onHide.AddListener([this, kind] { log.push_back(kind + ".onHide"); });
    }
};

}  // namespace quiztest
