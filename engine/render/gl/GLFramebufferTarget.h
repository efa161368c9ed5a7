#pragma once

#include <memory>

namespace engine {
class DrawTarget;
}

namespace engine::gl {

// The draw target of a render texture while the engine draws with GL: a
// framebuffer object with a colour texture of its own, transparent at
// first. Null when GL is not in use or the driver refuses the framebuffer
// (logged).
std::unique_ptr<DrawTarget> makeFramebufferTarget(int width, int height);

} // namespace engine::gl
