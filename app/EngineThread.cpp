#include "app/EngineThread.h"

#include "generic/utils/QVAppUtils.h"
#include "host/Log.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Written once, read by every native call from any thread: the id and the
// tag are published by the release store of `recorded`. The mutex only
// orders two first creations racing each other.
std::mutex recording;
std::thread::id engineThread;
// Taken on the engine's thread: finding the family name may call the host
// and make objects, neither of which another thread may do.
std::string logTag;
std::atomic<bool> recorded{false};

} // namespace

void recordEngineThread()
{
    if (recorded.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(recording);
    if (recorded.load(std::memory_order_relaxed))
        return;
    engineThread = std::this_thread::get_id();
    logTag = QVAppUtils::getLogTag();
    recorded.store(true, std::memory_order_release);
}

bool admitNativeCall(const char* method)
{
    if (!recorded.load(std::memory_order_acquire) || std::this_thread::get_id() == engineThread)
        return true;
    host::log(host::LogPriority::Error, logTag.c_str(),
              "%s: called off the engine's thread; the call answers its neutral value", method);
    return false;
}

void resetEngineThreadForTesting()
{
    recorded.store(false, std::memory_order_release);
}
