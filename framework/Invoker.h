#pragma once
// The scheduler of delayed and repeating calls. Calls scheduled or cancelled during
// a pass take effect at the start of the next one, so a pass never sees its list
// change under it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Delegate.h"

enum class UpdateMode : std::int32_t { Normal = 0, UnescaledTime = 1 };

using Invokable = DelegateVoid;

class InvokableItem : public std::enable_shared_from_this<InvokableItem> {
public:
    Invokable function;
    float time = 0;
    float remainingTime = 0;
    std::int32_t repeats = 0;
    UpdateMode updateMode = UpdateMode::Normal;
    bool done = false;

    void Cancel();
};

class Invoker : public engine::Component {
public:
    static constexpr std::size_t ACTIVE_CAPACITY = 512;
    static constexpr std::size_t SIDE_CAPACITY = 256;

    std::vector<std::shared_ptr<InvokableItem>> invokeList;
    std::vector<std::shared_ptr<InvokableItem>> invokeListPendingAdition;
    std::vector<std::shared_ptr<InvokableItem>> invokeListExecuted;
    std::vector<std::shared_ptr<InvokableItem>> invokeListCacelled;

    Invoker();

    static std::shared_ptr<InvokableItem> Delayed(Invokable function, float time, int repeats,
                                                  UpdateMode updateMode);
    static void Cancel(const std::shared_ptr<InvokableItem>& invokableItem);
    static void Cancel(const Invokable& function);
    // The single instance, made on a fresh "_Invoker" object when there is none.
    static Invoker& Instance();

    // One processing pass; the world runs it every frame after the late updates.
    void Process();

    static constexpr int PASS_ORDER = 100;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t pass_ = 0;
};
