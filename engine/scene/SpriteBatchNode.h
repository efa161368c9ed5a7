#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureBase.h"

namespace engine {

// A container of sprites that share one texture. The software renderer has
// no draw-call batching to gain, so the batch draws its sprites one by one;
// it keeps the shared texture for the code that makes the sprites, and only
// takes sprites as children.
class SpriteBatchNode : public Node {
public:
    // Autoreleased; null for a null texture. The capacity is a hint.
    static SpriteBatchNode* createWithTexture(TextureBase* texture, int capacity = 29);
    bool initWithTexture(TextureBase* texture, int capacity);

    TextureBase* getTexture() const { return texture_.get(); }
    void setTexture(TextureBase* texture) { texture_ = texture; }
    int getCapacity() const { return capacity_; }

    // Ignored, with an assertion, for a child that is not a sprite.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

protected:
    SpriteBatchNode() = default;

private:
    RefPtr<TextureBase> texture_;
    int capacity_ = 0;
};

} // namespace engine
