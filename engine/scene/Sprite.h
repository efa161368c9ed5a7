#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/BlendFactors.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureBase.h"

namespace engine {

// A textured quad: a region of a texture, drawn over the sprite's content
// size (the region's size), tinted by the node's colour and opacity.
//
// The region is in texels with y downwards from the top row of the texture,
// the way pictures are stored; it is not clipped to the texture, so a
// region reaching past an edge samples the edge. The anchor point defaults
// to the centre. The blend factors follow the texture: premultiplied
// textures blend with (one, one minus source alpha), others with (source
// alpha, one minus source alpha).
class Sprite : public Node {
public:
    // Autoreleased. A sprite without a texture draws nothing.
    static Sprite* create();
    // The whole texture; null texture: an empty sprite.
    static Sprite* createWithTexture(TextureBase* texture);
    static Sprite* createWithTexture(TextureBase* texture, Rect region);
    bool initWithTexture(TextureBase* texture, Rect region);

    TextureBase* getTexture() const { return texture_.get(); }
    // Keeps the region; the blend factors follow the new texture.
    void setTexture(TextureBase* texture);
    Rect getTextureRect() const { return region_; }
    // Also makes the region's size the content size.
    void setTextureRect(Rect region);

    bool isFlipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    BlendFactors getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFactors blend) { blend_ = blend; }

    // The colour handed to the renderer: the node's colour and opacity,
    // premultiplied for a premultiplied texture.
    Color4B getQuadColor() const;

    void draw(NodeRenderer& renderer) override;

protected:
    Sprite() = default;

private:
    RefPtr<TextureBase> texture_;
    Rect region_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFactors blend_ = blendFactorsStraightAlpha;
};

} // namespace engine
