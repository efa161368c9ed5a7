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

std::shared_ptr<Scheduler::Entry> Scheduler::findTimer(const void* target, std::string_view key) const
{
    auto found = targetEntries_.find(target);
    if (found == targetEntries_.end())
        return nullptr;
    for (const auto& entry : found->second)
        if (!entry->isUpdate && entry->key == key)
            return entry;
    return nullptr;
}

std::shared_ptr<Scheduler::Entry> Scheduler::findUpdate(const void* target) const
{
    auto found = targetEntries_.find(target);
    if (found == targetEntries_.end())
        return nullptr;
    for (const auto& entry : found->second)
        if (entry->isUpdate)
            return entry;
    return nullptr;
}

void Scheduler::add(std::shared_ptr<Entry> entry, EntryList::iterator position)
{
    targetEntries_[entry->target].push_back(entry);
    entries_.insert(position, std::move(entry));
}

void Scheduler::schedule(const void* target, std::string_view key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused)
{
    if (auto entry = findTimer(target, key)) {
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
    add(std::move(entry), entries_.end());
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
    // Few targets take an update every frame, so the walk to the place is
    // short; flagged entries in between do not change the order.
    auto position = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return !e->isUpdate || e->priority > priority; });
    add(std::move(entry), position);
    if (paused)
        pauseTarget(target);
}

void Scheduler::remove(const std::shared_ptr<Entry>& entry)
{
    if (entry->removed)
        return;
    std::shared_ptr<Entry> keep = entry;
    keep->removed = true;
    if (auto found = targetEntries_.find(keep->target); found != targetEntries_.end()) {
        std::erase(found->second, keep);
        if (found->second.empty())
            targetEntries_.erase(found);
    }
    ++removedEntries_;
    compact();
}

void Scheduler::compact()
{
    if (removedEntries_ * 2 <= entries_.size())
        return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
    removedEntries_ = 0;
}

void Scheduler::unschedule(const void* target, std::string_view key)
{
    if (auto entry = findTimer(target, key))
        remove(entry);
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (auto entry = findUpdate(target))
        remove(entry);
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    pausedTargets_.erase(target);
    auto found = targetEntries_.find(target);
    if (found == targetEntries_.end())
        return;
    EntryList entries;
    entries.swap(found->second);
    targetEntries_.erase(found);
    for (const auto& entry : entries)
        entry->removed = true;
    removedEntries_ += entries.size();
    compact();
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : entries_)
        entry->removed = true;
    entries_.clear();
    removedEntries_ = 0;
    targetEntries_.clear();
    pausedTargets_.clear();
}

bool Scheduler::isScheduled(const void* target, std::string_view key) const
{
    return findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return paused(target); }

void Scheduler::update(float dt)
{
    dt *= timeScale_;
    // Walk a snapshot: callbacks may change the schedule. Entries removed
    // meanwhile are flagged and skipped; entries added meanwhile start with
    // the next update.
    EntryList snapshot(entries_);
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
