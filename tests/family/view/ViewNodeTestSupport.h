#pragma once

// Reading back what the product view's small nodes drew into a software
// canvas: which pixels along a row or a column carry a colour, as a count
// and the mean of their centres. A band w pixels wide across the scan line
// gives a count of w and a centre within half a pixel of the band's middle,
// whatever side of a pixel boundary the band's edges fall on.

#include "engine/base/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Node.h"

#include <ostream>

namespace view_node_testing {

struct Run {
    int count = 0;
    double centre = 0; // mean of the pixel centres; 0 without pixels
};

inline std::ostream& operator<<(std::ostream& out, const Run& run)
{
    return out << run.count << " pixels around " << run.centre;
}

// Pixels x in [from, to) of row y.
inline Run rowRun(const engine::Canvas& canvas, int y, int from, int to, engine::Color4B color)
{
    Run run;
    double sum = 0;
    for (int x = from; x < to; ++x)
        if (canvas.pixelAt(x, y) == color) {
            ++run.count;
            sum += x + 0.5;
        }
    run.centre = run.count ? sum / run.count : 0;
    return run;
}

// Pixels y in [from, to) of column x.
inline Run columnRun(const engine::Canvas& canvas, int x, int from, int to, engine::Color4B color)
{
    Run run;
    double sum = 0;
    for (int y = from; y < to; ++y)
        if (canvas.pixelAt(x, y) == color) {
            ++run.count;
            sum += y + 0.5;
        }
    run.centre = run.count ? sum / run.count : 0;
    return run;
}

inline int countPixels(const engine::Canvas& canvas, engine::Color4B color)
{
    int count = 0;
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            count += canvas.pixelAt(x, y) == color;
    return count;
}

// A root node at the origin holding `node` under a parent at `position`
// scaled by `parentScale`; visits the root into the canvas as a frame would.
// The root is autoreleased.
inline engine::Node* drawUnderParent(engine::Canvas& canvas, engine::Node* node, engine::Point position,
                                     float parentScale = 1)
{
    engine::Node* root = engine::Node::create();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(position);
    parent->setScale(parentScale);
    root->addChild(parent);
    parent->addChild(node);
    engine::CanvasRenderer::visitInto(canvas, *root);
    return root;
}

} // namespace view_node_testing
