#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target from its opacity at the start to fully transparent.
class FadeOut : public FadeTo {
public:
    // Autoreleased.
    static FadeOut* create(float duration);

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Fades the target from its opacity at the start to fully opaque.
class FadeIn : public FadeTo {
public:
    // Autoreleased.
    static FadeIn* create(float duration);

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

} // namespace engine
