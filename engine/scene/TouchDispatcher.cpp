/*
 * Routes each finger's events to the one layer that claimed it. A began event walks the running
 * scene from front to back, and the first layer to accept is stored with the touch in the tracked
 * list. Moves, ends and cancels look the id up there and do nothing if it is absent. Handlers may
 * change both that list and the scene tree, so counted references or copies are taken before a
 * handler runs. An id is tracked at most once.
 */
#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

#include <algorithm>

namespace engine {

TouchDispatcher& TouchDispatcher::shared()
{
    // Never deleted, so a layer destroyed during program exit can still call forgetLayer.
    static TouchDispatcher* dispatcher = new TouchDispatcher;
    return *dispatcher;
}

Touch* TouchDispatcher::getTouch(int id) const
{
    for (const auto& entry : tracked_)
        if (entry.touch->getId() == id)
            return entry.touch.get();
    return nullptr;
}

std::vector<TouchDispatcher::Tracked>::iterator TouchDispatcher::findTracked(int id)
{
    return std::find_if(tracked_.begin(), tracked_.end(),
                        [id](const Tracked& tracked) { return tracked.touch->getId() == id; });
}

void TouchDispatcher::collectFrontToBack(Node* node, std::vector<Layer*>& layers)
{
    // The reverse of a visit: children of z >= 0 from the last, the node,
    // then the children below z 0 from the last.
    const auto& children = node->getChildren();
    // Counts the leading children below z 0, which relies on the list being in z order. With z
    // values -1, 0 and 2 it is 1, so the order is 2, 0, the node, then -1.
    std::size_t below = 0;
    while (below < children.size() && children[below]->getZOrder() < 0)
        ++below;
    for (std::size_t i = children.size(); i > below; --i)
        collectFrontToBack(children[i - 1].get(), layers);
    if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isTouchEnabled())
        layers.push_back(layer);
    for (std::size_t i = below; i > 0; --i)
        collectFrontToBack(children[i - 1].get(), layers);
}

std::vector<Layer*> TouchDispatcher::candidateLayers() const
{
    std::vector<Layer*> layers;
    if (Scene* scene = Director::shared().getRunningScene())
        collectFrontToBack(scene, layers);
    return layers;
}

void TouchDispatcher::touchBegan(int id, Point viewLocation)
{
    // Removing the old entry first keeps ids unique; otherwise findTracked would keep returning
    // the stale touch.
    if (getTouch(id))
        finish(id, viewLocation, Ending::Cancelled);
    RefPtr<Touch> touch = Touch::create(id, viewLocation);
    // Hold the candidates: a began handler may remove layers from the tree.
    std::vector<RefPtr<Layer>> candidates;
    for (Layer* layer : candidateLayers())
        candidates.emplace_back(layer);
    for (const auto& layer : candidates) {
        // Tested again at the layer's turn, because a handler called earlier in this loop may have
        // taken it off the scene or switched its touches off.
        if (!layer->isRunning() || !layer->isTouchEnabled())
            continue;
        if (layer->onTouchBegan(touch)) {
            // The handler may have disabled the layer's touches meanwhile.
            if (layer->isRunning() && layer->isTouchEnabled() && !getTouch(id))
                tracked_.push_back({touch, layer.get()});
            // An accepted touch stops here even when no claim was stored, so the layers behind are
            // not offered it.
            return;
        }
    }
}

void TouchDispatcher::touchMoved(int id, Point viewLocation)
{
    auto entry = findTracked(id);
    if (entry == tracked_.end())
        return;
    // The handler may erase this entry or release the layer, so both are held by counted
    // references and the iterator is not used after the call.
    RefPtr<Touch> touch = entry->touch;
    RefPtr<Layer> owner = entry->owner;
    touch->moveTo(viewLocation);
    owner->onTouchMoved(touch);
}

void TouchDispatcher::touchEnded(int id, Point viewLocation) { finish(id, viewLocation, Ending::Ended); }

void TouchDispatcher::touchCancelled(int id, Point viewLocation) { finish(id, viewLocation, Ending::Cancelled); }

void TouchDispatcher::finish(int id, Point viewLocation, Ending ending)
{
    auto entry = findTracked(id);
    if (entry == tracked_.end())
        return;
    // Forget the touch before the handler runs, so that the handler sees
    // it gone and may start new ones.
    RefPtr<Touch> touch = entry->touch;
    // The entry's owner pointer is weak; this reference keeps the layer alive until its handler
    // returns.
    RefPtr<Layer> owner = entry->owner;
    tracked_.erase(entry);
    touch->moveTo(viewLocation);
    if (ending == Ending::Ended)
        owner->onTouchEnded(touch);
    else
        owner->onTouchCancelled(touch);
}

void TouchDispatcher::cancelAllTouches()
{
    // The ids are copied because finish erases from the list. A handler may also finish other
    // touches, hence the fresh lookup for each id. A touch that a handler begins under a new id is
    // not in the copy and stays tracked.
    std::vector<int> ids;
    for (const auto& entry : tracked_)
        ids.push_back(entry.touch->getId());
    for (int id : ids)
        if (Touch* touch = getTouch(id))
            finish(id, touch->getLocationInView(), Ending::Cancelled);
}

void TouchDispatcher::forgetLayer(const Layer* layer)
{
    // Compares pointers without using the layer, so a layer can pass itself while it is being
    // destroyed.
    std::erase_if(tracked_, [layer](const Tracked& tracked) { return tracked.owner == layer; });
}

} // namespace engine
