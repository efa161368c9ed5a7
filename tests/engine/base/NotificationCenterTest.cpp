/*
 * Checks what a post does while its observers change. Most tests register handlers that append a
 * name to `calls`, post "n" and compare the vector with the expected order. The handlers remove
 * themselves or others, add new ones, post again, drop the payload or destroy another observer.
 * The center has to finish the running post correctly after each of these.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(NotificationCenterTest, CallsObserversInRegistrationOrder)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    center.addObserver(&b, "n", [&](Ref*) { calls.push_back("b"); });
    center.addObserver(&a, "n", [&](Ref*) { calls.push_back("a"); });
    center.addObserver(&a, "n", [&](Ref*) { calls.push_back("a twice"); }); // ignored
    center.addObserver(&c, "other", [&](Ref*) { calls.push_back("c"); });
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

TEST(NotificationCenterTest, HandlersMayChangeObserversDuringAPost)
{
    NotificationCenter center;
    std::vector<std::string> calls;
    int first = 0, second = 0, third = 0, late = 0;
    center.addObserver(&first, "n", [&](Ref*) {
        calls.push_back("first");
        center.removeObserver(&first, "n"); // itself
        // `second` is registered when the post begins, yet it must not run, because it is removed
        // before its turn comes.
        center.removeAllObservers(&second); // one that has not run yet
        // An observer added during a post waits for the next one, so "late" appears only in the
        // second expected list.
        center.addObserver(&late, "n", [&](Ref*) { calls.push_back("late"); });
    });
    center.addObserver(&second, "n", [&](Ref*) { calls.push_back("second"); });
    center.addObserver(&third, "n", [&](Ref*) {
        calls.push_back("third");
        center.postNotification("nested");
    });
    center.addObserver(&third, "nested", [&](Ref*) { calls.push_back("nested"); });
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "nested"}));
    calls.clear();
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "nested", "late"}));
}

TEST(NotificationCenterTest, PayloadSurvivesAHandlerThatDropsIt)
{
    NotificationCenter center;
    AutoreleasePool pool;
    RefPtr<Integer> payload = Integer::create(7);
    int target = 0, seen = 0;
    center.addObserver(&target, "n", [&](Ref*) { payload = nullptr; });
    center.addObserver(&seen, "n", [&](Ref* p) { seen = static_cast<Integer*>(p)->getValue(); });
    Integer* raw = payload;
    // After the drain `payload` holds the last reference. The first handler drops it, so the
    // second can read 7 through the raw pointer only if the center keeps the object alive for the
    // whole post.
    pool.drain();
    center.postNotification("n", raw);
    EXPECT_EQ(seen, 7);
}

namespace {
// An observer that, like every object of the game, stops observing in its
// destructor; its handler may let go of another observer.
struct Listener : Ref {
    Listener(NotificationCenter& center, std::vector<std::string>& calls, std::string name)
        : center(center), calls(calls), name(std::move(name))
    {
        center.addObserver(this, &Listener::onEvent, "n");
    }
    ~Listener() override { center.removeAllObservers(this); }
    void onEvent(Ref*)
    {
        calls.push_back(name);
        // Releasing the victim here destroys it in the middle of a post, and its destructor
        // removes it from the center.
        victim = nullptr;
    }
    NotificationCenter& center;
    std::vector<std::string>& calls;
    std::string name;
    RefPtr<Listener> victim;
};
} // namespace

TEST(NotificationCenterTest, ObserverDestroyedByAnEarlierHandlerIsNotCalled)
{
    // Declared before the listeners so that it outlives them, since their destructors call into
    // it.
    NotificationCenter center;
    std::vector<std::string> calls;
    RefPtr<Listener> first = RefPtr<Listener>::adopt(new Listener(center, calls, "first"));
    first->victim = RefPtr<Listener>::adopt(new Listener(center, calls, "second"));
    RefPtr<Listener> third = RefPtr<Listener>::adopt(new Listener(center, calls, "third"));
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(center.observerCount(), 2);
}
