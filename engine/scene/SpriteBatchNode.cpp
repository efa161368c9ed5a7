/*
 * Ties a group of sprite children to one shared texture, turning away a null texture at creation
 * and other kinds of node when children are added.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cassert>

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithTexture(TextureBase* texture, int capacity)
{
    SpriteBatchNode* batch = autoreleased(new SpriteBatchNode);
    return batch->initWithTexture(texture, capacity) ? batch : nullptr;
}

bool SpriteBatchNode::initWithTexture(TextureBase* texture, int capacity)
{
    if (!texture || !Node::init())
        return false;
    texture_ = texture;
    capacity_ = std::max(capacity, 0);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag)
{
    assert((!child || dynamic_cast<Sprite*>(child)) && "a sprite batch only takes sprites");
    // With NDEBUG the assertion is gone and this test does the refusing; a null child fails the
    // cast and leaves here too.
    if (!dynamic_cast<Sprite*>(child))
        return;
    Node::addChild(child, zOrder, tag);
}

} // namespace engine
