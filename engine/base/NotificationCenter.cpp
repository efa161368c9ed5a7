/*
 * Keeps shared observer records in one list and calls the matching ones directly from the post.
 * Removal both flags a record and erases it: the flag stops a post already under way, the erasure
 * hides the record from later ones. No lock guards the list, so callers must not use it from
 * several threads at once.
 */
#include "engine/base/NotificationCenter.h"

#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared()
{
    // Never destroyed: objects that live as long as the process may still
    // call in from their destructors at exit.
    static auto* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(const void* target, std::string_view name, Handler handler, Ref* sender)
{
    // The sender is not part of the key: registering again with another sender changes nothing,
    // and the first handler stays.
    if (hasObserver(target, name))
        return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, std::string(name), std::move(handler), sender}));
}

void NotificationCenter::removeObserver(const void* target, std::string_view name)
{
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    // Flag before erasing, since the erasure invalidates the iterator and may free the record.
    if (it != observers_.end()) {
        (*it)->removed = true;
        observers_.erase(it);
    }
}

int NotificationCenter::removeAllObservers(const void* target)
{
    int removed = 0;
    for (auto& observer : observers_)
        if (observer->target == target) {
            observer->removed = true;
            ++removed;
        }
    // Erased after the loop, because erasing inside it would invalidate its iterators.
    std::erase_if(observers_, [](const auto& o) { return o->removed; });
    return removed;
}

void NotificationCenter::postNotification(std::string_view name, Ref* payload)
{
    // A handler may release the last other reference while later handlers still need the payload.
    RefPtr<Ref> keepPayload(payload);
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : observers_)
        if (observer->name == name)
            snapshot.push_back(observer);
    for (const auto& observer : snapshot) {
        if (observer->removed)
            continue;
        // Compares addresses only, so a post without a payload skips observers that named a
        // sender.
        if (observer->sender && observer->sender != payload)
            continue;
        // The snapshot's shared pointer keeps the handler alive even if the
        // observer removes itself while it runs.
        observer->handler(payload);
    }
}

bool NotificationCenter::hasObserver(const void* target, std::string_view name) const
{
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

} // namespace engine
