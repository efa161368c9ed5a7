#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return autoreleased(new CallFunc(std::move(function))); }

void CallFunc::stop()
{
    function_ = nullptr;
    ActionInstant::stop();
}

void CallFunc::execute()
{
    // Take the function out first: the call may stop this action (or every
    // action of its target), and what it holds must stay alive until the
    // call returns.
    std::function<void()> call = std::move(function_);
    function_ = nullptr;
    if (call)
        call();
}

} // namespace engine
