#include "engine/base/Clock.h"

#include <sys/time.h>

namespace engine {

namespace {
std::function<double()>& source()
{
    static std::function<double()> current;
    return current;
}

double systemNow()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1e6;
}
} // namespace

double Clock::now() { return source() ? source()() : systemNow(); }

void Clock::setSource(std::function<double()> newSource) { source() = std::move(newSource); }

ManualClock::ManualClock(double start) : now_(start)
{
    Clock::setSource([this] { return now_; });
}

ManualClock::~ManualClock() { Clock::setSource(nullptr); }

} // namespace engine
