#pragma once

#include "host/HostBridge.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace host {

// The desktop's and the tests' host: C++ functions registered under
// (class path, name, signature). A method that is not registered, or was
// marked missing, is not found, exactly like a failed JNI lookup.
class InProcessBackend : public HostBackend {
public:
    using Function = std::function<HostValue(const HostArguments&)>;
    // Told of every call, with the arguments, before the function runs.
    using CallObserver = std::function<void(std::string_view classPath, std::string_view name,
                                            const HostArguments& arguments)>;

    void registerMethod(std::string classPath, std::string name, std::string signature, Function function);
    // From now on the method behaves as missing, whatever its signature.
    void markMissing(std::string_view classPath, std::string_view name);
    void clear();
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    HostMethod findStaticMethod(std::string_view classPath, std::string_view name,
                                std::string_view signature) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Function> methods_;
    CallObserver observer_;
};

} // namespace host
