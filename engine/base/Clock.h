#pragma once

#include <functional>

namespace engine {

// Wall-clock time in seconds (with microseconds). Everything that measures
// time asks here, so tests and the scripted host can replace the source.
class Clock {
public:
    static double now();
    // Null restores the system clock. Returns the source it replaces.
    static std::function<double()> setSource(std::function<double()> source);
};

// A clock that moves only when told. While one exists it is the Clock's
// source; destroying it restores the previous source.
class ManualClock {
public:
    explicit ManualClock(double start = 1'000'000.0);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(double seconds) { now_ += seconds; }
    double now() const { return now_; }

private:
    double now_;
    std::function<double()> previous_;
};

} // namespace engine
