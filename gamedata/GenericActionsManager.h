#pragma once
// The game's first-time moments. Each action fires its wired event once, when its
// condition is met, and remembers it; the save blob carries which have fired, so
// each fires once per player.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Delegate.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/ByteForm.h"

namespace ActionsEvent {

class GenericAction : public engine::Component {
public:
    static constexpr std::int32_t STATUS_SCREEN = 3;

    std::int16_t id = 0;
    SceneEvent<> OnComplete;

    std::int16_t ID() const { return id; }
    bool Complete() const { return complete_; }
    // Fires once: marks the action done and runs its event.
    void Fire();

private:
    friend class GenericActionsManager;
    bool complete_ = false;
};

class GenericActionsManager : public engine::Component {
public:
    std::vector<GenericAction*> actions;

    // int16 count, then per action int16 id and one byte 1 or 0.
    void ToByteArray(GameData::ByteForm::Bytes& out) const;
    // Matches entries by id; unknown ids are ignored, unlisted actions keep their
    // state. False (nothing changed) when the section ends early.
    bool FromByteArray(GameData::ByteForm::ByteView in, std::size_t& pos);
};

class ActionIntro : public GenericAction {
public:
    IntVar* uiState = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnState(const std::int32_t& state);
    Subscriptions subscriptions_;
};

// Fires at the first quiz result; any variable with a ValueSet list of results.
template <class ResultVar>
class ActionFirstPoints : public GenericAction {
public:
    ResultVar* quizResult = nullptr;

protected:
    void OnEnable() override {
        if (quizResult)
            subscriptions_.Add(quizResult->ValueSet, [this](const Value&) { Fire(); });
    }
    void OnDisable() override { subscriptions_.Clear(); }

private:
    using Value = std::decay_t<decltype(std::declval<ResultVar>().Value())>;
    Subscriptions subscriptions_;
};

// Listens to its variables only after the save has been loaded, so restored
// values do not fire it.
class WaitingForSaveAction : public GenericAction {
public:
    IntVar* levelMax = nullptr;
    Callback* onDataLoaded = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subscribes what the action listens to once the save is loaded; OnDisable clears it.
    virtual void StartListening(Subscriptions& listening) = 0;

private:
    void OnLoaded();
    Subscriptions subscriptions_;
    Subscriptions listening_;
};

class ActionLevelEnd : public WaitingForSaveAction {
public:
    explicit ActionLevelEnd(std::int32_t level) : level_(level) {}

protected:
    void StartListening(Subscriptions& listening) override;

private:
    void OnLevel(const std::int32_t& value);
    std::int32_t level_;
};

class ActionLevel1End : public ActionLevelEnd {
public:
    ActionLevel1End() : ActionLevelEnd(1) {}
};
class ActionLevel2End : public ActionLevelEnd {
public:
    ActionLevel2End() : ActionLevelEnd(2) {}
};
class ActionLevel3End : public ActionLevelEnd {
public:
    ActionLevel3End() : ActionLevelEnd(3) {}
};

class ActionLevelInit : public WaitingForSaveAction {
public:
    IntVar* uiState = nullptr;
    bool waiting = false;

    explicit ActionLevelInit(std::int32_t level) : level_(level) {}

protected:
    void StartListening(Subscriptions& listening) override;

private:
    void OnLevel(const std::int32_t& value);
    void OnState(const std::int32_t& state);
    std::int32_t level_;
};

class ActionLevel2Init : public ActionLevelInit {
public:
    ActionLevel2Init() : ActionLevelInit(1) {}
};
class ActionLevel3Init : public ActionLevelInit {
public:
    ActionLevel3Init() : ActionLevelInit(2) {}
};

// Only carries its id and state through the save.
class ActionLevel3NewArea : public GenericAction {};

}  // namespace ActionsEvent
