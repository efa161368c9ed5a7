#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler& Scheduler::shared()
{
    // Never destroyed: objects that live as long as the process may still
    // call in from their destructors at exit.
    static auto* scheduler = new Scheduler();
    return *scheduler;
}

void Scheduler::schedule(const void* target, std::string_view key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused)
{
    for (auto& entry : entries_)
        if (!entry->isUpdate && entry->target == target && entry->key == key) {
            entry->interval = interval;
            entry->callback = std::move(callback);
            return;
        }
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->key = std::string(key);
    entry->callback = std::move(callback);
    entry->interval = interval;
    entry->repeat = repeat;
    entry->delay = delay;
    entries_.push_back(std::move(entry));
    if (paused)
        pauseTarget(target);
}

void Scheduler::scheduleOnce(const void* target, std::string_view key, Callback callback, float delay)
{
    schedule(target, key, std::move(callback), 0, 0, delay);
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback callback, bool paused)
{
    unscheduleUpdate(target);
    auto entry = std::make_shared<Entry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->isUpdate = true;
    // Updates run in priority order, equal priorities in arrival order.
    auto position = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return !e->isUpdate || e->priority > priority; });
    entries_.insert(position, std::move(entry));
    if (paused)
        pauseTarget(target);
}

void Scheduler::remove(const std::shared_ptr<Entry>& entry)
{
    entry->removed = true;
    std::erase(entries_, entry);
}

void Scheduler::unschedule(const void* target, std::string_view key)
{
    for (auto& entry : entries_)
        if (!entry->isUpdate && entry->target == target && entry->key == key) {
            remove(std::shared_ptr<Entry>(entry));
            return;
        }
}

void Scheduler::unscheduleUpdate(const void* target)
{
    for (auto& entry : entries_)
        if (entry->isUpdate && entry->target == target) {
            remove(std::shared_ptr<Entry>(entry));
            return;
        }
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto& entry : entries_)
        if (entry->target == target)
            entry->removed = true;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
    std::erase(pausedTargets_, target);
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : entries_)
        entry->removed = true;
    entries_.clear();
    pausedTargets_.clear();
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return !e->isUpdate && e->target == target && e->key == key; });
}

void Scheduler::pauseTarget(const void* target)
{
    if (!paused(target))
        pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) { std::erase(pausedTargets_, target); }

bool Scheduler::isTargetPaused(const void* target) const { return paused(target); }

bool Scheduler::paused(const void* target) const
{
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::update(float dt)
{
    dt *= timeScale_;
    // Walk a snapshot: callbacks may change the schedule. Entries removed
    // meanwhile are flagged and skipped; entries added meanwhile start with
    // the next update.
    std::vector<std::shared_ptr<Entry>> snapshot(entries_);
    for (const auto& entry : snapshot) {
        // An empty callback is one that is running now, further up the
        // stack: an update called from inside a callback skips it.
        if (entry->removed || !entry->callback || paused(entry->target))
            continue;
        if (entry->isUpdate) {
            run(entry, dt);
            continue;
        }
        entry->elapsed += dt;
        float due = entry->runs == 0 ? entry->delay : entry->interval;
        if (entry->elapsed < due)
            continue;
        float elapsed = entry->elapsed;
        entry->elapsed = entry->interval > 0 && entry->runs > 0 ? entry->elapsed - entry->interval : 0;
        bool last = entry->repeat != repeatForever && entry->runs >= entry->repeat;
        ++entry->runs;
        if (last)
            remove(entry);
        run(entry, elapsed);
    }
}

void Scheduler::run(const std::shared_ptr<Entry>& entry, float dt)
{
    // The callback runs from a local: a callback that schedules its own key
    // again replaces entry->callback, which must not destroy the function
    // that is still running. It goes back only if nothing replaced it.
    std::shared_ptr<Entry> keep = entry;
    Callback callback = std::move(keep->callback);
    keep->callback = nullptr;
    callback(dt);
    if (!keep->callback)
        keep->callback = std::move(callback);
}

} // namespace engine
