#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// Calls a function once, when its turn comes in a sequence (or at the first
// step when run alone).
//
// Whatever the function holds (the target and argument of the member-function
// forms, which keep them in RefPtrs) is let go as soon as the call has run or
// the action was stopped, not only when the action object itself goes.
class CallFunc : public ActionInstant {
public:
    // Autoreleased. An empty function makes an action that does nothing.
    static CallFunc* create(std::function<void()> function);

    // Autoreleased; calls `(target->*method)()`; the target is kept alive
    // until then. The method may belong to a base class of the target's.
    template <class T, class C>
    static CallFunc* create(T* target, void (C::*method)())
    {
        static_assert(std::is_base_of_v<C, T>, "the method must be one of the target's");
        RefPtr<T> keep(target);
        return create([keep, method] {
            if (keep)
                (keep.get()->*method)();
        });
    }
    // Autoreleased; calls `(target->*method)(argument)`; the target and the
    // argument (which may be null) are kept alive until then.
    template <class T, class C, class P, class A>
    static CallFunc* create(T* target, void (C::*method)(P*), A* argument)
    {
        static_assert(std::is_base_of_v<C, T>, "the method must be one of the target's");
        static_assert(std::is_convertible_v<A*, P*>, "the argument must suit the method");
        RefPtr<T> keep(target);
        RefPtr<A> keepArgument(argument);
        return create([keep, method, keepArgument] {
            if (keep)
                (keep.get()->*method)(keepArgument.get());
        });
    }

    void stop() override;
    // False once the call ran or the action was stopped.
    bool hasPendingCall() const { return static_cast<bool>(function_); }

protected:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    void execute() override;

private:
    std::function<void()> function_;
};

} // namespace engine
