/*
 * Holds the process-wide backend pointer and forwards lookups to it, answering an empty method
 * while none is installed. The typed readers match the stored type exactly and never convert, so
 * asBool on an int 1 gives the fallback.
 */
#include "host/HostBridge.h"

namespace host {

namespace {
HostBackend*& backend()
{
    // Returned by reference, so setBackend can assign through the same accessor the readers use.
    static HostBackend* current = nullptr;
    return current;
}
} // namespace

HostBackend* currentBackend() { return backend(); }

void setBackend(HostBackend* newBackend) { backend() = newBackend; }

HostMethod findStaticMethod(std::string_view classPath, std::string_view name, std::string_view signature)
{
    return backend() ? backend()->findStaticMethod(classPath, name, signature) : HostMethod{};
}

bool asBool(const HostValue& value, bool fallback)
{
    auto* b = std::get_if<bool>(&value);
    return b ? *b : fallback;
}

int asInt(const HostValue& value, int fallback)
{
    auto* i = std::get_if<int>(&value);
    return i ? *i : fallback;
}

float asFloat(const HostValue& value, float fallback)
{
    auto* f = std::get_if<float>(&value);
    return f ? *f : fallback;
}

std::string asString(const HostValue& value)
{
    auto* s = std::get_if<std::string>(&value);
    return s ? *s : std::string();
}

} // namespace host
