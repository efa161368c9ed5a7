#include "engine/render/CurrentCanvas.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
std::vector<Canvas*>& stack()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}
int drawCalls = 0;
} // namespace

Canvas* currentCanvas()
{
    return stack().empty() ? nullptr : stack().back();
}

void pushCanvas(Canvas* canvas)
{
    stack().push_back(canvas);
}

void popCanvas()
{
    assert(!stack().empty() && "popCanvas without a matching pushCanvas");
    if (!stack().empty())
        stack().pop_back();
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
