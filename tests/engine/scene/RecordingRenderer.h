/*
 * Keeps a stack of accumulated transforms and appends one Quad for each draw call, in call order,
 * so that a test can read the result after a visit. Pushes and pops have to pair up, as popping an
 * empty stack is undefined.
 */
#pragma once

#include "engine/scene/NodeRenderer.h"

#include <string>
#include <vector>

// A renderer that writes down what a visit asks of it, with every quad's
// corners already in world coordinates.
class RecordingRenderer : public engine::NodeRenderer {
public:
    struct Quad {
        engine::Point corners[4];
        engine::Color4B color;
        engine::BlendFactors blend;
        bool textured = false;
        float u[4] = {}, v[4] = {};
        const engine::TextureBase* texture = nullptr;
    };

    void beginFrame() override { ++frames; }
    void pushTransform(const engine::AffineTransform& transform) override
    {
        // Copies the current transform, then multiplies the local one on the right, so that a
        // point goes through the node's own transform before those of its ancestors.
        stack.push_back(current());
        stack.back() = stack.back() * transform;
    }
    void popTransform() override { stack.pop_back(); }
    void drawSolidQuad(const engine::Point (&corners)[4], engine::Color4B color, engine::BlendFactors blend) override
    {
        Quad quad;
        for (int i = 0; i < 4; ++i)
            quad.corners[i] = current().apply(corners[i]);
        quad.color = color;
        quad.blend = blend;
        quads.push_back(quad);
    }
    void drawTexturedQuad(const engine::TextureBase& texture, const TexturedCorner (&corners)[4], engine::Color4B color,
                          engine::BlendFactors blend) override
    {
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            quad.corners[i] = current().apply(corners[i].position);
            quad.u[i] = corners[i].u;
            quad.v[i] = corners[i].v;
        }
        quad.color = color;
        quad.blend = blend;
        quad.textured = true;
        // Only the address is kept, to compare identity; the quad does not keep the texture alive.
        quad.texture = &texture;
        quads.push_back(quad);
    }

    engine::AffineTransform current() const { return stack.empty() ? engine::AffineTransform{} : stack.back(); }

    std::vector<engine::AffineTransform> stack;
    // Grows until the test ends, since beginFrame does not clear it: the second draw is found at
    // index 1.
    std::vector<Quad> quads;
    int frames = 0;
};
