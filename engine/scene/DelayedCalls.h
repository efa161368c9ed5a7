#pragma once

#include <functional>

namespace engine {

class Node;

// Calls run after a delay, each as one action sequence (a delay, then the
// call) on a node that belongs to no scene, so they advance with the action
// manager whatever scene is showing. A non-zero tag lets cancel stop a call;
// untagged calls cannot be cancelled.
class DelayedCalls {
public:
    static void schedule(std::function<void()> call, float delay, int tag);
    // Tag 0 cancels nothing.
    static void cancel(int tag);
    static void cancelAll();
    // The node that carries the calls (created on first use, kept for the
    // process); exposed for tests.
    static Node* node();
};

} // namespace engine
