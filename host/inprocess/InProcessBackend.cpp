/*
 * Serves lookups from a map of C++ functions. A found method carries its own copy of the function,
 * so later changes to the map affect later lookups only. The observer is instead reached through a
 * pointer into the backend, so a new one applies at once to methods already handed out, and the
 * backend must outlive them.
 */
#include "host/inprocess/InProcessBackend.h"

namespace host {

namespace {
class InProcessMethod : public HostMethod::Impl {
public:
    InProcessMethod(std::string classPath, std::string name, InProcessBackend::Function function,
                    const InProcessBackend::CallObserver* observer)
        : classPath_(std::move(classPath)), name_(std::move(name)), function_(std::move(function)), observer_(observer)
    {
    }
    HostValue call(const HostArguments& arguments) override
    {
        // The pointer may be set while the observer it points at holds no function, so both are
        // tested.
        if (observer_ && *observer_)
            (*observer_)(classPath_, name_, arguments);
        // A method registered with an empty function is still found, but its calls answer
        // std::monostate.
        return function_ ? function_(arguments) : HostValue{};
    }

private:
    std::string classPath_;
    std::string name_;
    InProcessBackend::Function function_;
    const InProcessBackend::CallObserver* observer_;
};
} // namespace

void InProcessBackend::registerMethod(std::string classPath, std::string name, std::string signature,
                                      Function function)
{
    // Registering the same key again replaces the earlier function.
    methods_[Key{std::move(classPath), std::move(name), std::move(signature)}] = std::move(function);
}

void InProcessBackend::markMissing(std::string_view classPath, std::string_view name)
{
    std::erase_if(methods_, [&](const auto& entry) {
        return std::get<0>(entry.first) == classPath && std::get<1>(entry.first) == name;
    });
}

void InProcessBackend::clear() { methods_.clear(); }

HostMethod InProcessBackend::findStaticMethod(std::string_view classPath, std::string_view name,
                                              std::string_view signature)
{
    auto it = methods_.find(Key{std::string(classPath), std::string(name), std::string(signature)});
    if (it == methods_.end())
        return {};
    return HostMethod(std::make_unique<InProcessMethod>(std::string(classPath), std::string(name), it->second, &observer_));
}

} // namespace host
