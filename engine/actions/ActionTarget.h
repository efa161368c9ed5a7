#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// What an action can change on the object it runs on. The scene graph's
// Node implements it; the actions library sits below the scene graph, so
// the actions see their targets only through this interface.
//
// A target is a weak identity for the action manager: it is not retained
// while its actions wait, and its destructor removes them, so an action
// never outlives the object it moves.
class ActionTarget : public Ref {
public:
    virtual Point getPosition() const = 0;
    virtual void setPosition(Point position) = 0;
    virtual float getScaleX() const = 0;
    virtual float getScaleY() const = 0;
    virtual void setScaleX(float scale) = 0;
    virtual void setScaleY(float scale) = 0;
    virtual unsigned char getOpacity() const = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual Color3B getColor() const = 0;
    virtual void setColor(Color3B color) = 0;

protected:
    ActionTarget() = default;
    ~ActionTarget() override;
};

} // namespace engine
