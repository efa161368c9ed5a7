#include "engine/base/Clock.h"

#include <utility>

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

std::function<double()> Clock::setSource(std::function<double()> newSource)
{
    return std::exchange(source(), std::move(newSource));
}

ManualClock::ManualClock(double start) : now_(start)
{
    previous_ = Clock::setSource([this] { return now_; });
}

// Hands the clock back to whatever it was before, so that a tool's clock
// inside a test's clock leaves the test's in charge.
ManualClock::~ManualClock() { Clock::setSource(std::move(previous_)); }

} // namespace engine
