#pragma once

#include "host/HostValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace host {

// A static method of the host application, found by class path, name and
// JNI signature. A method that was not found tests false; callers log the
// missing method and skip the call.
class HostMethod {
public:
    struct Impl {
        virtual ~Impl() = default;
        virtual HostValue call(const HostArguments& arguments) = 0;
    };

    HostMethod() = default;
    explicit HostMethod(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

    explicit operator bool() const { return impl_ != nullptr; }
    // A call on a method that was not found, or one that threw on the host
    // side (the backend logs and clears it), answers std::monostate.
    HostValue call(const HostArguments& arguments = {}) const
    {
        return impl_ ? impl_->call(arguments) : HostValue{};
    }

private:
    std::unique_ptr<Impl> impl_;
};

// Where static host methods come from: the JNI backend in the phone app, the
// in-process registry on a desktop and in tests.
class HostBackend {
public:
    virtual ~HostBackend() = default;
    virtual HostMethod findStaticMethod(std::string_view classPath, std::string_view name,
                                        std::string_view signature) = 0;
};

// The backend in use. Until one is installed, every lookup fails.
HostBackend* currentBackend();
// Not owned: the caller keeps the backend alive while it is installed.
void setBackend(HostBackend* backend);

// Looks the method up right before a call, as the host contract wants.
HostMethod findStaticMethod(std::string_view classPath, std::string_view name, std::string_view signature);

// Helpers for typed results: the value when it has that type, else `fallback`.
bool asBool(const HostValue& value, bool fallback = false);
int asInt(const HostValue& value, int fallback = 0);
float asFloat(const HostValue& value, float fallback = 0.0f);
std::string asString(const HostValue& value);

} // namespace host
