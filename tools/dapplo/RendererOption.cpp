#include "tools/dapplo/RendererOption.h"

bool parseRendererKind(const std::string& text, RendererKind& kind)
{
    if (text.empty() || text == "canvas")
        kind = RendererKind::Canvas;
    else if (text == "gl")
        kind = RendererKind::GL;
    else
        return false;
    return true;
}
