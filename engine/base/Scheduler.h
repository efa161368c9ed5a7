#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Timers and per-frame updates, advanced by the director's frame step (or by
// a test) with the frame's delta. Targets are identities, not retained: a
// target unschedules itself before it is destroyed. Callbacks may schedule
// and unschedule anything, themselves included, while an update runs.
//
// Every node of a scene pauses itself here when the scene leaves the stage
// and unschedules itself when it goes, so a board of a million cells makes
// a million calls in a row: pausing, resuming and unscheduling a target cost
// a hash lookup and the target's own entries, never a walk of all of them.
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
    using EntryList = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<Entry> findTimer(const void* target, std::string_view key) const;
    std::shared_ptr<Entry> findUpdate(const void* target) const;
    void add(std::shared_ptr<Entry> entry, EntryList::iterator position);
    void remove(const std::shared_ptr<Entry>& entry);
    // Drops the flagged entries from entries_ once they are the majority,
    // so that removal stays O(1) amortised and the list stays short.
    void compact();
    void run(const std::shared_ptr<Entry>& entry, float dt);
    bool paused(const void* target) const { return pausedTargets_.contains(target); }

    // Run order: updates by priority, then timers in arrival order. Removed
    // entries stay here, flagged, until the next compaction.
    EntryList entries_;
    std::size_t removedEntries_ = 0;
    // The live entries of each target (a target has a handful).
    std::unordered_map<const void*, EntryList> targetEntries_;
    std::unordered_set<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
};

} // namespace engine
