/*
 * Keeps one process-wide stack whose top entry says where drawing goes, next to a running count of
 * draw calls. Canvases and other targets share the stack, so pushes and pops of both kinds must
 * nest together.
 */
#include "engine/render/CurrentCanvas.h"

#include "engine/render/DrawTarget.h"

#include <cassert>
#include <memory>
#include <vector>

namespace engine {

namespace {

// A pushed canvas gets a target of its own that lives as long as its entry.
struct Entry {
    DrawTarget* target = nullptr;
    Canvas* canvas = nullptr;
    std::unique_ptr<CanvasDrawTarget> canvasTarget;
};

std::vector<Entry>& stack()
{
    static std::vector<Entry> entries;
    return entries;
}
int drawCalls = 0;

} // namespace

DrawTarget* currentDrawTarget()
{
    return stack().empty() ? nullptr : stack().back().target;
}

void pushDrawTarget(DrawTarget* target)
{
    Entry entry;
    entry.target = target;
    // The cast gives null for a null target or one of another kind, and the entry's canvas then
    // stays null.
    if (auto* canvasTarget = dynamic_cast<CanvasDrawTarget*>(target))
        entry.canvas = &canvasTarget->getCanvas();
    stack().push_back(std::move(entry));
}

void popDrawTarget()
{
    assert(!stack().empty() && "popDrawTarget without a matching push");
    if (!stack().empty())
        stack().pop_back();
}

Canvas* currentCanvas()
{
    return stack().empty() ? nullptr : stack().back().canvas;
}

void pushCanvas(Canvas* canvas)
{
    Entry entry;
    // A null canvas still pushes an entry, with both pointers null, so the matching pop stays
    // balanced.
    if (canvas) {
        entry.canvasTarget = std::make_unique<CanvasDrawTarget>(*canvas);
        entry.target = entry.canvasTarget.get();
        entry.canvas = canvas;
    }
    stack().push_back(std::move(entry));
}

void popCanvas()
{
    popDrawTarget();
}

int getDrawCallCount()
{
    return drawCalls;
}

void addDrawCalls(int count)
{
    drawCalls += count;
}

void resetDrawCallCount()
{
    drawCalls = 0;
}

} // namespace engine
