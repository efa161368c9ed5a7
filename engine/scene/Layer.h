#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Touch;

// A node that can receive touches. It covers the window by default (content
// size = the director's window size) and keeps the anchor point (0, 0).
//
// Touch delivery (TouchDispatcher): while the layer is touch-enabled and in
// the running scene, each new touch is offered to onTouchBegan; answering
// true claims the touch, and the layer then gets its moved and then its
// ended or cancelled event. Touches come one per call, and several may be
// claimed at once (a second finger is offered like the first).
class Layer : public Node {
public:
    // The only delivery there is: one touch per handler call.
    enum class TouchMode { OneByOne };

    // Autoreleased; null when the creation step fails.
    static Layer* create();
    bool init() override;

    // Disabling drops the claims the layer holds, without a cancelled event.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    TouchMode getTouchMode() const { return touchMode_; }

    // True claims the touch; the default refuses.
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}

    // Leaving the running scene drops the layer's claims.
    void onExit() override;

protected:
    Layer() = default;
    ~Layer() override;

private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::OneByOne;
};

} // namespace engine
