#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named notifications, delivered synchronously inside the post.
//
// Observers of a name are called in the order they registered. A handler may
// post, add or remove observers (itself included) and release objects while
// a post is running: the post walks a snapshot, skips every observer removed
// meanwhile, and does not call observers added meanwhile. The payload is
// retained for the length of the post.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* payload)>;

    static NotificationCenter& shared();

    // `target` identifies the observer for removal; it is not retained, so an
    // observer must remove itself before it is destroyed. Registering the
    // same target twice for one name is ignored. With a `sender`, only posts
    // whose payload is that object are delivered.
    void addObserver(const void* target, std::string_view name, Handler handler, Ref* sender = nullptr);

    template <class T>
    void addObserver(T* target, void (T::*method)(Ref*), std::string_view name, Ref* sender = nullptr)
    {
        addObserver(static_cast<const void*>(target), name, [target, method](Ref* payload) { (target->*method)(payload); },
                    sender);
    }

    void removeObserver(const void* target, std::string_view name);
    // Returns how many registrations were removed.
    int removeAllObservers(const void* target);

    void postNotification(std::string_view name, Ref* payload = nullptr);

    bool hasObserver(const void* target, std::string_view name) const;
    int observerCount() const { return static_cast<int>(observers_.size()); }

private:
    struct Observer {
        const void* target;
        std::string name;
        Handler handler;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace engine
