// The helpers that need the scene graph: the zoom factor and the hit test.

#include "generic/view/QVGenGuiUtils.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace {
float zoomFactor = 0; // 0: not computed yet
}

float QVGenGuiUtils::getZoomFactor()
{
    // Zero doubles as the "not computed" mark, so a window width of 0 is not kept and the next
    // call measures again. Any other result stays, even if the window changes size later.
    if (zoomFactor == 0) {
        engine::Size window = engine::Director::shared().getWinSize();
        float base = 320;
        if (QVAppUtils::isDeviceTablet())
            base = window.width > window.height ? 1024 : 768;
        // A tablet window of 2048 by 1536 gives 2048 / 1024 = 2; a square one counts as portrait.
        zoomFactor = window.width / base;
    }
    return zoomFactor;
}

void QVGenGuiUtils::resetZoomFactorForTesting()
{
    zoomFactor = 0;
}

bool QVGenGuiUtils::hitTestNodeWithWorldPos(engine::Node* node, engine::Point worldPoint, float margin)
{
    if (!node)
        return false;
    engine::Point local = node->convertToNodeSpace(worldPoint);
    float marginX = margin, marginY = margin;
    // The margin is in world units but is compared in node space, so it is divided by the scale of
    // the node and of each ancestor. A margin of 10 under scales 2 and 2.5 becomes 2, and a node
    // 100 wide then accepts x from 2 to 98, ends included.
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (n->getScaleX() == 0 || n->getScaleY() == 0)
            return false; // scaled to nothing: no area to hit
        marginX /= n->getScaleX();
        marginY /= n->getScaleY();
    }
    engine::Size size = node->getContentSize();
    return marginX <= local.x && local.x <= size.width - marginX && marginY <= local.y &&
           local.y <= size.height - marginY;
}
