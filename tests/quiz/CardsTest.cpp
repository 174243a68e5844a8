// The cards presenter headless: judging, the wrong-answer marks, hidden slots, and
// pictures that arrive late, for a card that is no longer on show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "QuizRig.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Log.h"
#include "quiz/Cards.h"
#include "quiz/PictureRegistry.h"

namespace {

using namespace quiztest;
using State = Quiz::QuestionBaseUI::State;

// Keeps the last value each setter was given. A test plays the part of the player by writing on
// directly; this notifies nobody, so the cards can learn of it only by asking IsOn.
struct FakeToggle : Quiz::ToggleView {
    bool on = false, checkAllowed = true, interactable = true;
    void SetOn(bool v) override { on = v; }
    bool IsOn() const override { return on; }
    void SetCheckmarkAllowed(bool v) override { checkAllowed = v; }
    void SetInteractable(bool v) override { interactable = v; }
};

// Addresses to local paths; an address it does not know is still downloading.
class FakeRegistry : public Quiz::PictureRegistry {
public:
    std::map<std::string, std::shared_ptr<Quiz::ImagePathHolder>> holders;
    FakeRegistry() { SetCurrent(this); }
    ~FakeRegistry() override { SetCurrent(nullptr); }
    bool QuestionAssetsReady(const BasicQuestion&) const override { return true; }
    std::shared_ptr<Quiz::ImagePathHolder> GetImagePath(const std::string& url) override {
        // The holder is created on the first request and shared afterwards, so a path set later
        // through GetImagePath reaches whoever already holds it.
        auto& h = holders[url];
        if (!h) {
            h = std::make_shared<Quiz::ImagePathHolder>();
        }
        return h;
    }
};

// Holds every decode until the test opens the gate for its file's first byte pair.
class GateDecoder : public Quiz::PictureDecoder {
public:
    std::shared_ptr<Quiz::DecodedPicture> Decode(
        const std::vector<std::uint8_t>& bytes) const override {
        std::unique_lock<std::mutex> lock(mutex_);
        // The fourth byte of the file is the key, so a key lies between 0 and 255; a file of three
        // bytes or fewer gets key 0.
        const int width = bytes.size() > 3 ? bytes[3] : 0;
        // The wait releases the mutex, so several workers can be held at once. Because the set is
        // checked first, a gate opened before its worker arrives still counts.
        cv_.wait(lock, [&] { return open_.count(width) > 0; });
        return FakeDecoder().Decode(bytes);
    }
    void Open(int width) const {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_.insert(width);
        }
        // Workers may be waiting for different widths, so all are woken and each checks its own
        // key; waking just one could pick a worker whose gate is still closed.
        cv_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    mutable std::set<int> open_;
};

std::shared_ptr<CardsQuestion> MakeCards(std::string id,
                                         std::vector<std::pair<std::string, bool>> cards) {
    auto q = std::make_shared<CardsQuestion>();
    q->Id = std::move(id);
    // The spaces and the line break around the text are deliberate: the first test expects them
    // trimmed on show.
    q->Question = "  Pick the protective gear \n";
    std::vector<Card> list;
    for (auto& [uri, right] : cards) {
        Card c;
        c.ImageUri = uri;
        c.IsCorrect = right;
        list.push_back(c);
    }
    q->Cards = std::move(list);
    return q;
}

// The components hold plain pointers to the fakes, so the world is declared after them and is
// destroyed first. Keep that order when adding members.
class CardsRig : public ::testing::Test {
protected:
    static constexpr int SLOTS = 4;
    FakeText text;
    FakeToggle toggles[SLOTS];
    FakePictureView pictures[SLOTS];
    FakeRegistry registry;
    std::shared_ptr<GateDecoder> gate = std::make_shared<GateDecoder>();
    // The process id keeps test programs running at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nuv-cards-test-" + std::to_string(::getpid()));
    engine::World world{std::make_unique<engine::SteppedTimeSource>(1.0 / 60.0)};
    Quiz::Cards* cards = nullptr;
    std::vector<Quiz::CardIten*> slots;
    std::vector<std::string> results;
    std::vector<std::optional<std::string>> chosen;

    void SetUp() override {
        engine::World::SetCurrent(&world);
        auto& root = world.CreateObject("Cards");
        // The root is switched off before the components are added, so they receive their
        // references while the object is inactive.
        root.SetActive(false);
        cards = &root.AddComponent<Quiz::Cards>();
        cards->question = &text;
        cards->animationIntroTime = 0.1f;
        for (int i = 0; i < SLOTS; ++i) {
            auto& slot =
                root.CreateChild("Card" + std::to_string(i)).AddComponent<Quiz::CardIten>();
            slot.toggle = &toggles[i];
            slot.image = &pictures[i];
            slot.decoder = gate;
            slots.push_back(&slot);
            cards->cardItens.push_back(&slot);
        }
        cards->onStart.AddListener([this] { cards->EnableButtons(true); });
        cards->onStop.AddListener([this] { cards->EnableButtons(false); });
        // One entry is added per raised result, so comparing with a list of one element also
        // proves that the result came exactly once.
        cards->onResult.AddListener([this](const Quiz::QuestionResultPtr& r) {
            results.push_back(Quiz::TypeName(r->Result));
            chosen.push_back(r->ChosenAnswer);
        });
    }
    void TearDown() override {
        // Covers every value a one-byte key can have. A worker still held in Decode would never
        // end, and whatever joins it would hang.
        for (int w = 0; w < 256; ++w) {
            gate->Open(w);  // no worker is left waiting at teardown
        }
        engine::World::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    // A picture file of the given width (its gate's key) known to the registry.
    std::string Picture(const std::string& uri, int width) {
        const auto path = dir / uri;
        // Every picture is 10 high, so the expected aspect follows from the width: 40 / 10 = 4.
        WritePicture(path, width, 10);
        // Setting the path marks the address as downloaded. Addresses that never get one keep an
        // empty holder, and no file is there to decode.
        registry.GetImagePath(uri)->Value(path.string());
        return uri;
    }
    void Show(const QuestionPtr& q) {
        cards->HideImd();
        cards->InitQuestion(q);
        // Twelve frames of 1/60 s make 0.2 s, enough for the intro of 0.1 s set in SetUp.
        world.RunFrames(12);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(cards->state, State::Ingame);
    }
    // Waits for the workers themselves, then lets the main thread take their results.
    void FinishLoads() {
        // The gates of all running decodes must be open before this, or the wait never ends.
        for (auto* s : slots) {
            s->WaitForLoads();
        }
        world.Frame();
    }
};

}  // namespace

TEST_F(CardsRig, RightExactlyWhenTheCorrectCardsAreOnAndOnlyTheWronglyJudgedAreMarked) {
    struct Case {
        const char* what;
        std::vector<bool> correct;
        std::vector<bool> on;
        const char* result;
        // A card is marked when its on state differs from its correct state. With an extra card,
        // the second is on but wrong, giving false, true, false, false; with one missing, the
        // third is right but off and is marked instead.
        std::vector<bool> marked;
        const char* chosen;  // the answer record's form: the cards on, from 1
    };
    const Case cases[] = {
        {"exactly the right cards",
         {true, false, true, false},
         {true, false, true, false},
         "Correct",
         {false, false, false, false},
         "1,3"},
        {"one extra card",
         {true, false, true, false},
         {true, true, true, false},
         "Incorrect",
         {false, true, false, false},
         "1,2,3"},
        {"one right card missing",
         {true, false, true, false},
         {true, false, false, false},
         "Incorrect",
         {false, false, true, false},
         "1"},
        {"nothing right, nothing on",
         {false, false, false, false},
         {false, false, false, false},
         "Correct",
         {false, false, false, false},
         "none"},
        {"everything on",
         {true, false, false, true},
         {true, true, true, true},
         "Incorrect",
         {false, true, true, false},
         "1,2,3,4"},
    };
    // All cases share one rig, so the lists are cleared each round. The toggles are left as the
    // previous case ended, some on and all locked, which is what gives the checks on the starting
    // state their force from the second case onward.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        chosen.clear();
        std::vector<std::pair<std::string, bool>> list;
        for (std::size_t i = 0; i < c.correct.size(); ++i) {
            // These addresses never receive a path, so judging is tested without any picture
            // arriving.
            list.emplace_back("missing" + std::to_string(i) + ".png", c.correct[i]);
        }
        Show(MakeCards("q", list));
        EXPECT_EQ(text.text, "Pick the protective gear");
        for (int i = 0; i < SLOTS; ++i) {
            EXPECT_FALSE(toggles[i].on) << "every card starts off";
            EXPECT_TRUE(toggles[i].interactable);
            toggles[i].on = c.on[static_cast<std::size_t>(i)];
        }
        cards->OnClickSubmit();
        for (int i = 0; i < SLOTS; ++i) {
            // No frame has run since the press, so the marks must be set within OnClickSubmit
            // itself.
            EXPECT_EQ(slots[static_cast<std::size_t>(i)]->feedbackShown(),
                      c.marked[static_cast<std::size_t>(i)])
                << i;
            EXPECT_FALSE(toggles[i].interactable) << "locked after the answer";
        }
        cards->OnClickSubmit();  // a second press changes nothing
        // The result is not expected at once: 240 frames give it 4 s to arrive.
        world.RunFrames(240);
        EXPECT_EQ(results, std::vector<std::string>{c.result});
        EXPECT_EQ(chosen, std::vector<std::optional<std::string>>{c.chosen});
    }
}

TEST_F(CardsRig, AHiddenSlotTakesNoPartWhateverItShowedBefore) {
    Show(MakeCards("four", {{"a", true}, {"b", true}, {"c", true}, {"d", true}}));
    cards->HideImd();
    Show(MakeCards("three", {{"a", true}, {"b", false}, {"c", false}}));
    EXPECT_FALSE(slots[3]->gameObject().activeSelf());
    EXPECT_EQ(cards->shownCards(), 3u);
    toggles[0].on = true;
    // If the hidden slot still counted, its right card being off would make the answer incorrect.
    toggles[3].on = false;  // the hidden slot's card was a right one before
    cards->OnClickSubmit();
    EXPECT_FALSE(slots[3]->feedbackShown());
    world.RunFrames(240);
    // The four-card question was never submitted, so the single entry belongs to the second one.
    EXPECT_EQ(results, std::vector<std::string>{"Correct"});
}

TEST_F(CardsRig, APictureThatFinishesAfterItsSlotWasSetUpAgainIsNotShown) {
    const std::string old = Picture("old.png", 20);
    const std::string fresh = Picture("fresh.png", 40);
    Show(MakeCards("first", {{old, true}}));
    ASSERT_EQ(slots[0]->PendingLoads(), 1u);
    // The next question reaches the slot while the first picture is still decoding.
    cards->HideImd();
    Show(MakeCards("second", {{fresh, true}}));
    // Only the fresh picture is let through. The old worker stays held, so the count falls from
    // two to one, and WaitForLoads cannot be used here because it would wait for the old one too.
    gate->Open(40);
    while (slots[0]->PendingLoads() > 1) {
        std::this_thread::yield();  // the fresh worker's own completion
    }
    world.Frame();
    ASSERT_TRUE(pictures[0].shown);
    EXPECT_EQ(pictures[0].shown->Width(), 40);
    // The old worker ends last; its picture must not replace the one on show.
    gate->Open(20);
    slots[0]->WaitForLoads();
    // The frames give the late result its chance to be delivered; without them the check would
    // pass simply because nothing had been taken from the worker.
    world.Frame();
    world.Frame();
    ASSERT_TRUE(pictures[0].shown);
    EXPECT_EQ(pictures[0].shown->Width(), 40);
    // The old picture would have given 20 / 10 = 2.
    EXPECT_FLOAT_EQ(pictures[0].aspect, 4.0f);
}

TEST_F(CardsRig, MissingOrUndecodablePicturesLeaveThePlaceholderAndTheQuestionAnswerable) {
    const auto bad = dir / "bad.png";
    // Picture is not used in this test, so the folder has to be made here before the stream can
    // create the file.
    std::filesystem::create_directories(dir);
    std::ofstream(bad) << "<html>not found</html>";
    registry.GetImagePath("bad")->Value(bad.string());
    registry.GetImagePath("gone")->Value((dir / "gone.png").string());
    engine::LogCapture log;
    // Four ways to have no picture: a file that is no image, a path without a file, an empty
    // address, and an address still downloading.
    Show(MakeCards("broken", {{"bad", true}, {"gone", false}, {"", false}, {"later", false}}));
    for (int w = 0; w < 256; ++w) {
        // The key of the broken file is whatever its fourth byte happens to be, here the letter m,
        // or 109, so every gate is opened.
        gate->Open(w);
    }
    FinishLoads();
    for (int i = 0; i < SLOTS; ++i) {
        EXPECT_FALSE(pictures[i].shown) << i;
    }
    // One warning is expected for the whole question, not one per failed card.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Question broken "));
    toggles[0].on = true;
    cards->OnClickSubmit();
    world.RunFrames(240);
    EXPECT_EQ(results, std::vector<std::string>{"Correct"});
}

TEST(CardsPictureLoader, ALoaderThatIsGoneDeliversNothing) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("nuv-loader-test-" + std::to_string(::getpid()) + ".png");
    WritePicture(file, 8, 8);
    engine::MainThreadQueue queue;
    auto gate = std::make_shared<GateDecoder>();
    bool delivered = false;
    auto loader = std::make_unique<Quiz::CardsPictureLoader>();
    loader->Load(file.string(), gate, queue,
                 [&delivered](const Quiz::CardsPictureLoader::Result&) { delivered = true; });
    // The gate must open before the reset, since joining a worker still held in Decode would never
    // return.
    gate->Open(8);
    loader.reset();  // joins the worker, whose result is already posted
    // A result waiting in the queue proves that the decode finished, so the callback stays silent
    // because the loader is gone and not because there was nothing to deliver.
    ASSERT_FALSE(queue.Empty());
    queue.Drain();
    EXPECT_FALSE(delivered);
    std::filesystem::remove(file);
}
