#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen, from touch-down to lift. The same object is
// handed to the layer at every event of the finger, so a layer may keep it
// (RefPtr) and compare identities.
//
// Locations are kept in view coordinates (pixels of the GL view, origin at
// the top-left corner, y downwards), the way the host reports them; the
// window-coordinate forms convert through the director (origin bottom-left,
// y upwards, in design points).
class Touch : public Ref {
public:
    // Autoreleased; the start, previous and current locations all begin at
    // `viewLocation`.
    static Touch* create(int id, Point viewLocation);

    int getId() const { return id_; }

    Point getLocationInView() const { return location_; }
    // The location of the event before the last; the start location until
    // the first move.
    Point getPreviousLocationInView() const { return previous_; }
    Point getStartLocationInView() const { return start_; }

    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    // Current minus previous location, in window coordinates.
    Point getDelta() const { return getLocation() - getPreviousLocation(); }

    // A new event of the finger: the current location becomes the previous.
    void moveTo(Point viewLocation);

protected:
    Touch(int id, Point viewLocation) : id_(id), start_(viewLocation), previous_(viewLocation), location_(viewLocation)
    {
    }

private:
    int id_;
    Point start_;
    Point previous_;
    Point location_;
};

} // namespace engine
