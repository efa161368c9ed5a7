#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the director runs; it covers the window (content size
// = the window size, anchor point (0, 0)), so its space is window space.
class Scene : public Node {
public:
    // Autoreleased; null when the creation step fails.
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
