// Variable and event assets: the assignment rules, subscriber lists, raises while subscribing and
// failing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "framework/Callbacks.h"
#include "framework/DomainVariable.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"

namespace {

// Records every call as "set:5" / "change:6".
struct Recorder {
    std::vector<std::string> calls;
    void OnSet(const int& v) { calls.push_back("set:" + std::to_string(v)); }
    void OnChange(const int& v) { calls.push_back("change:" + std::to_string(v)); }
    // Both delegates are bound to this recorder's address, so it must stay alive and in place
    // while the variable can still be assigned.
    void Subscribe(IntVar& var) {
        var.ValueSet += DelegateGeneric<int>::Bind<&Recorder::OnSet>(this);
        var.ValueChange += DelegateGeneric<int>::Bind<&Recorder::OnChange>(this);
    }
};

// Every assignment raises ValueSet; ValueChange comes before it, and only when the value differs.
TEST(VariableGeneric, AssignmentRuleTable) {
    struct Case {
        int initial, assigned;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {5, 5, {"set:5"}},
        {5, 6, {"change:6", "set:6"}},
    };
    for (const auto& c : cases) {
        // The initial value goes in through the constructor, before anyone subscribes, so the
        // recorder sees only the one assignment.
        IntVar var(c.initial);
        Recorder r;
        r.Subscribe(var);
        var = c.assigned;
        EXPECT_EQ(r.calls, c.expected);
        EXPECT_EQ(var.Value(), c.assigned);
    }
}

TEST(VariableGeneric, EqualStringKeepsStoredObjectAndNaNEqualsNaN) {
    StringVar s(std::string("hello"));
    const char* before = s.Value().data();
    int changes = 0, sets = 0;
    s.ValueChange += DelegateGeneric<std::string>([&](const std::string&) { ++changes; });
    s.ValueSet += DelegateGeneric<std::string>([&](const std::string&) { ++sets; });
    // Put together in two steps, this is another string object with equal content, so the
    // comparison has to be by content and not by address.
    std::string other = "hel";
    other += "lo";
    s = other;
    EXPECT_EQ(s.Value().data(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sets, 1);

    // In C++ NaN is unequal to itself, so a plain == would report a change here. The variable
    // treats NaN after NaN as equal and raises only the set event.
    FloatVar f(std::nanf(""));
    int fchanges = 0, fsets = 0;
    f.ValueChange += DelegateGeneric<float>([&](const float&) { ++fchanges; });
    f.ValueSet += DelegateGeneric<float>([&](const float&) { ++fsets; });
    f = std::nanf("");
    EXPECT_EQ(fchanges, 0);
    EXPECT_EQ(fsets, 1);
    Vector3Var v(engine::Vector3{1, 2, 3});
    int vchanges = 0;
    v.ValueChange += DelegateGeneric<engine::Vector3>([&](const engine::Vector3&) { ++vchanges; });
    v = engine::Vector3{1, 2, 3.0001f};
    EXPECT_EQ(vchanges, 1);  // exact, not approximate
}

TEST(VariableGeneric, NestedAssignmentInChangeHandlerWinsForValueSet) {
    IntVar var(0);
    std::vector<int> seen;
    // Assigning 1 calls this handler, which assigns 2 before the outer ValueSet has been raised.
    // The nested assignment calls the handler again with 2, where the test for 1 ends the
    // recursion. ValueSet therefore never reports 1.
    var.ValueChange += DelegateGeneric<int>([&](const int& v) {
        if (v == 1) {
            var = 2;
        }
    });
    var.ValueSet += DelegateGeneric<int>([&](const int& v) { seen.push_back(v); });
    var = 1;
    // The nested assignment reports 2; the outer one then also reports what is stored.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

TEST(SubscriberList, DuplicatesNeedTwoUnsubscribesAndMostRecentGoesFirst) {
    IntVar var;
    Recorder r;
    // The same delegate is used to subscribe and to unsubscribe, since removal looks for an equal
    // entry.
    const auto d = DelegateGeneric<int>::Bind<&Recorder::OnSet>(&r);
    var.ValueSet += d;
    var.ValueSet += d;
    var = 1;
    EXPECT_EQ(r.calls.size(), 2u);
    // Removes one of the two entries. The next assignment calls once, taking the total from 2 to
    // 3.
    var.ValueSet -= d;
    var = 1;
    EXPECT_EQ(r.calls.size(), 3u);
    var.ValueSet -= d;
    var.ValueSet -= d;  // not subscribed: nothing happens
    var = 1;
    EXPECT_EQ(r.calls.size(), 3u);

    std::vector<std::string> order;
    Callback cb;
    int tagA = 0, tagB = 0;
    // The address of a tag gives a lambda delegate its identity. Separate tags keep a and b apart
    // when one of them is unsubscribed.
    DelegateVoid a(&tagA, nullptr, [&] { order.push_back("a"); });
    DelegateVoid b(&tagB, nullptr, [&] { order.push_back("b"); });
    cb.Event += a;
    cb.Event += b;
    cb.Event += a;
    // The list is a, b, a. Taking out the last entry leaves a, b; taking out the first would leave
    // b, a.
    cb.Event -= a;  // removes the last "a"
    cb.Rise();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST(SubscriberList, RaiseWalksTheListItStartedWith) {
    Callback cb;
    std::vector<std::string> order;
    int late = 0, victim = 0;
    DelegateVoid lateSub(&late, nullptr, [&] { order.push_back("late"); });
    DelegateVoid victimSub(&victim, nullptr, [&] { order.push_back("victim"); });
    // This subscriber edits the list in the middle of a raise. The raise still calls the removed
    // victim and does not call the added one; both edits count from the next raise on.
    cb.Event += DelegateVoid([&] {
        order.push_back("first");
        cb.Event += lateSub;
        cb.Event -= victimSub;
    });
    cb.Event += victimSub;
    cb.Rise();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "victim"}));
    order.clear();
    // The list now holds first and late. The first subscriber adds late once more during this
    // raise, but that second entry is not called yet.
    cb.Rise();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));

    Callback empty;
    EXPECT_NO_THROW(empty.Rise());
}

TEST(SubscriberList, FailingSubscriberEndsTheRaise) {
    CallbackInt cb;
    int after = 0;
    // The exception leaves Rise and reaches the caller, so the subscribers further down the list
    // are not called.
    cb.Event += DelegateGeneric<int>([](const int&) { throw std::runtime_error("boom"); });
    cb.Event += DelegateGeneric<int>([&](const int&) { ++after; });
    EXPECT_THROW(cb.Rise(1), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(SubscriberList, ConcurrentSubscribeUnsubscribeWhileMainThreadRaises) {
    Callback cb;
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    constexpr int THREADS = 4, ROUNDS = 2000;
    // Sized once, before any thread starts, so each element keeps its address. That address is the
    // identity of one thread's delegate, and no thread can remove another's entry.
    std::vector<int> owners(THREADS);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([&, t] {
            DelegateVoid d(&owners[static_cast<std::size_t>(t)], nullptr, [&] { ++calls; });
            // Each round adds the delegate twice and removes it twice. Over 4 threads and 2000
            // rounds that is 16000 additions and as many removals, so one lost update would show
            // in the final count.
            for (int i = 0; i < ROUNDS; ++i) {
                cb.Event += d;
                cb.Event += d;
                cb.Event -= d;
                cb.Event -= d;
            }
        });
    }
    std::thread raiser([&] {
        while (!stop) {
            cb.Rise();
        }
    });
    // The workers are joined before stop is set, so raising goes on during all their changes. The
    // raiser is joined next, so nothing else touches the list when it is counted.
    for (auto& w : workers) {
        w.join();
    }
    stop = true;
    raiser.join();
    // Every subscribe was matched by an unsubscribe: no update was lost.
    EXPECT_EQ(cb.Event.Count(), 0u);
}

// The virtual destructor makes the type polymorphic, which C++ requires for a dynamic_cast from
// Base down to Derived.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
// Has no base in common with Derived, so asking for it must end in bad_cast.
struct Unrelated {};

TEST(IntPtrVar, SetRaisesEveryTimeAndGetChecksType) {
    IntPtrVar var;
    int changes = 0, sets = 0;
    var.ValueChange += DelegateGeneric<std::intptr_t>([&](const std::intptr_t&) { ++changes; });
    var.ValueSet += DelegateGeneric<std::intptr_t>([&](const std::intptr_t&) { ++sets; });
    auto obj = std::make_shared<Derived>();
    var.Set(obj);
    // Setting the same object again raises both events a second time, unlike the variables above,
    // which stay silent about an equal value.
    var.Set(obj);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(var.Get<Derived>().get(), obj.get());
    EXPECT_EQ(var.Get<Base>().get(), obj.get());
    EXPECT_THROW(var.Get<Unrelated>(), std::bad_cast);
    // A null object still gets a handle other than 0, so Get returns null. The value 0 means
    // nothing is set, and there Get throws instead.
    var.Set(nullptr);
    EXPECT_NE(var.Value(), 0);
    EXPECT_EQ(var.Get<Base>(), nullptr);
    var = 0;
    EXPECT_THROW(var.Get<Base>(), std::logic_error);
}

TEST(IntPtrVar, GetNamesWhyAHandleCannotBeResolved) {
    // Turns the outcome of Get into text. Only logic_error is caught, so a bad_cast would pass
    // through and fail the test.
    auto message = [](const IntPtrVar& var) {
        try {
            var.Get<Base>();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("resolved");
    };
    IntPtrVar mine, other;
    EXPECT_EQ(message(mine), "IntPtrVar.Get on an empty variable");
    other.Set(std::make_shared<Derived>());
    // This copies the number alone. The object stays with the variable that made the handle, so
    // Get here cannot resolve it.
    mine = other.Value();
    EXPECT_EQ(message(mine), "IntPtrVar.Get with a handle from another variable");
    // The variable now has an object of its own, but Get goes by the current value and must not
    // hand back the object set earlier.
    mine.Set(std::make_shared<Derived>());
    mine = other.Value();  // the handle it made before is no longer its value
    EXPECT_EQ(message(mine), "IntPtrVar.Get with a handle from another variable");
    mine = 0;
    EXPECT_EQ(message(mine), "IntPtrVar.Get on an empty variable");
}

TEST(DomainVariable, EveryAssignmentRaises) {
    struct Area {
        int id;
    };
    DomainVariable<std::shared_ptr<Area>> areaVar;
    int sets = 0;
    areaVar.ValueSet += DelegateGeneric<std::shared_ptr<Area>>([&](const auto&) { ++sets; });
    auto area = std::make_shared<Area>(Area{1});
    areaVar = area;
    // The pointer is the same as before, yet ValueSet is raised again, giving 2.
    areaVar = area;
    EXPECT_EQ(sets, 2);
}

}  // namespace
