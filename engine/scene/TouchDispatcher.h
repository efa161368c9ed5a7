#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Touch.h"

#include <vector>

namespace engine {

class Layer;
class Node;

// Delivers the host's touches to the touch-enabled layers of the running
// scene, one touch per call.
//
// A new touch is offered to those layers from the front-most down (the
// reverse of drawing order: higher z first, among equal z the later added
// first, a parent's children of z >= 0 before the parent itself). The first
// whose began handler answers true claims it; that layer alone gets the
// touch's moved, ended and cancelled events, and the layers behind it never
// see it. A touch nobody claims is dropped.
//
// Touches are independent: while one is claimed, another finger is offered
// in the same way and may be claimed by the same layer. The board view needs
// exactly that for its two-finger pinch and pan (it tracks a first and a
// second touch itself and refuses a third), so the dispatcher does not hold
// back the second finger; "one at a time" is one touch per handler call.
//
// A layer that leaves the running scene, disables its touches or dies loses
// its claims silently; later events of those touches go nowhere. Handlers
// may change the scene graph and touch enabling while they run.
class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // Events from the host, in view coordinates (see Touch). A began event
    // for an id that is still tracked first cancels the stale touch.
    // Events for ids that are not tracked are ignored.
    void touchBegan(int id, Point viewLocation);
    void touchMoved(int id, Point viewLocation);
    void touchEnded(int id, Point viewLocation);
    void touchCancelled(int id, Point viewLocation);

    // Cancels every tracked touch (delivered as cancelled to its layer).
    void cancelAllTouches();
    // Drops the layer's claims without telling it.
    void forgetLayer(const Layer* layer);

    int getTrackedTouchCount() const { return static_cast<int>(tracked_.size()); }
    // The touch with that id, or null.
    Touch* getTouch(int id) const;

    // Drops every tracked touch, for tests.
    void reset() { tracked_.clear(); }

private:
    TouchDispatcher() = default;
    struct Tracked {
        RefPtr<Touch> touch;
        Layer* owner = nullptr; // weak: the layer calls forgetLayer when it goes
    };
    enum class Ending { Ended, Cancelled };
    // The entry of the tracked touch `id`; tracked_.end() when none.
    std::vector<Tracked>::iterator findTracked(int id);
    void finish(int id, Point viewLocation, Ending ending);
    std::vector<Layer*> candidateLayers() const;
    static void collectFrontToBack(Node* node, std::vector<Layer*>& layers);

    std::vector<Tracked> tracked_;
};

} // namespace engine
