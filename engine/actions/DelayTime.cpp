/*
 * Creates autoreleased delays; the waiting is ActionInterval's time keeping with an empty update.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

} // namespace engine
