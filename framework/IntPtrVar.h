#pragma once
// A variable holding a handle to any object; 0 is empty. Set makes a new handle
// every time, so even the same object raises both lists again.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "framework/Variables.h"

class IntPtrVar : public VariableGeneric<std::intptr_t> {
public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;

    template <class T>
    void Set(std::shared_ptr<T> obj) {
        auto holder = std::make_shared<Holder<T>>(std::move(obj));
        const std::intptr_t handle = NextHandle();
        held_ = holder;
        heldHandle_ = handle;
        Value(handle);
    }
    void Set(std::nullptr_t) { Set(std::shared_ptr<void>()); }

    // The object behind the current handle as a P: null for a null object, the
    // object when it is a P or derives from one, std::bad_cast for anything else,
    // std::logic_error when the variable is empty or holds a handle it did not make.
    template <class P>
    std::shared_ptr<P> Get() const {
        if (Value() == 0) {
            throw std::logic_error("IntPtrVar.Get on an empty variable");
        }
        if (Value() != heldHandle_ || !held_) {
            throw std::logic_error("IntPtrVar.Get with a handle from another variable");
        }
        if (!held_->Object()) {
            return nullptr;
        }
        if (held_->Type() == typeid(P)) {
            return std::shared_ptr<P>(held_->Owner(), static_cast<P*>(held_->Object()));
        }
        try {
            held_->ThrowPointer();
        } catch (P* p) {
            return std::shared_ptr<P>(held_->Owner(), p);
        } catch (...) {
        }
        throw std::bad_cast();
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void* Object() const = 0;
        virtual const std::type_info& Type() const = 0;
        virtual std::shared_ptr<void> Owner() const = 0;
        // Throwing the typed pointer lets a catch clause do the derived-to-base test.
        virtual void ThrowPointer() const = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(std::shared_ptr<T> o) : obj(std::move(o)) {}
        void* Object() const override {
            return const_cast<void*>(static_cast<const void*>(obj.get()));
        }
        const std::type_info& Type() const override { return typeid(T); }
        std::shared_ptr<void> Owner() const override { return obj; }
        void ThrowPointer() const override {
            if constexpr (!std::is_void_v<T>) {
                throw obj.get();
            }
        }
        std::shared_ptr<T> obj;
    };
    static std::intptr_t NextHandle();

    std::shared_ptr<HolderBase> held_;
    std::intptr_t heldHandle_ = 0;
};
