#pragma once
// Callables with an identity, so that a subscriber can later be removed again.
// Two delegates are the same subscriber when they name the same target and the
// same operation.
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace detail {
template <auto Method>
struct OperationTag {
    static constexpr char id = 0;
};
inline std::uintptr_t NextAnonymousOperation() {
    static std::atomic<std::uintptr_t> next{1};
    return next.fetch_add(1);
}
}  // namespace detail

template <class... Args>
class Delegate {
public:
    using Function = std::function<void(const Args&...)>;

    Delegate() = default;
    // A subscriber identified by a target and an operation key of the caller's choice.
    Delegate(const void* target, const void* operation, Function fn)
        : target_(target),
          operation_(reinterpret_cast<std::uintptr_t>(operation)),
          fn_(std::move(fn)) {}
    // An anonymous subscriber: only a copy of this delegate matches it.
    explicit Delegate(Function fn)
        : operation_(detail::NextAnonymousOperation()), fn_(std::move(fn)) {}

    // Binds `obj->Method`; the identity is the object and the method.
    template <auto Method, class T>
    static Delegate Bind(T* obj) {
        return Delegate(obj, &detail::OperationTag<Method>::id,
                        [obj](const Args&... args) { std::invoke(Method, obj, args...); });
    }

    bool SameAs(const Delegate& other) const {
        return target_ == other.target_ && operation_ == other.operation_;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const Args&... args) const {
        if (fn_) {
            fn_(args...);
        }
    }

private:
    const void* target_ = nullptr;
    std::uintptr_t operation_ = 0;
    Function fn_;
};

using DelegateVoid = Delegate<>;
template <class... T>
using DelegateGeneric = Delegate<T...>;
