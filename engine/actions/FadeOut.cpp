/*
 * Creates the two fades, which are FadeTo with the end opacity set to 0 or 255.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

} // namespace engine
