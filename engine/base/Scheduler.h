#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Timers and per-frame updates, advanced by the director's frame step (or by
// a test) with the frame's delta. Targets are identities, not retained: a
// target unschedules itself before it is destroyed. Callbacks may schedule
// and unschedule anything, themselves included, while an update runs.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned repeatForever = std::numeric_limits<unsigned>::max();

    static Scheduler& shared();

    // Calls `callback` every `interval` seconds (0: every frame), first after
    // `delay`, `repeat` more times after the first (repeatForever: until
    // unscheduled). Scheduling the same target and key again replaces the
    // timer's interval and leaves its elapsed time.
    void schedule(const void* target, std::string_view key, Callback callback, float interval = 0,
                  unsigned repeat = repeatForever, float delay = 0, bool paused = false);
    // Runs once, after `delay`.
    void scheduleOnce(const void* target, std::string_view key, Callback callback, float delay);
    // Every frame, before the timers; lower priority first.
    void scheduleUpdate(const void* target, int priority, Callback callback, bool paused = false);

    void unschedule(const void* target, std::string_view key);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const void* target, std::string_view key) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

private:
    struct Entry {
        const void* target;
        std::string key; // empty for an update entry
        Callback callback;
        float interval = 0;
        unsigned repeat = repeatForever;
        float delay = 0;
        int priority = 0;
        bool isUpdate = false;
        float elapsed = 0;
        unsigned runs = 0;
        bool removed = false;
    };
    void remove(const std::shared_ptr<Entry>& entry);
    void run(const std::shared_ptr<Entry>& entry, float dt);
    bool paused(const void* target) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
};

} // namespace engine
