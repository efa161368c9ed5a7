/*
 * Converts a touch's stored view points to window coordinates on each call, through the shared
 * director, and shifts them along when the finger reports again.
 */
#include "engine/scene/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

Touch* Touch::create(int id, Point viewLocation) { return autoreleased(new Touch(id, viewLocation)); }

Point Touch::getLocation() const { return Director::shared().convertToGL(location_); }

Point Touch::getPreviousLocation() const { return Director::shared().convertToGL(previous_); }

Point Touch::getStartLocation() const { return Director::shared().convertToGL(start_); }

void Touch::moveTo(Point viewLocation)
{
    // Must come first: after 10, 15 and 18, previous is 15 and current 18.
    previous_ = location_;
    location_ = viewLocation;
}

} // namespace engine
