#include "engine/render/TextureCache.h"

#include "engine/render/Image.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::shared()
{
    // Never destroyed: textures in static storage may still die after main.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

void TextureCache::registerImage(Texture2D* texture, Image* image)
{
    if (!texture || !image)
        return;
    images_[texture] = image;
}

bool TextureCache::hasRegisteredImage(const Texture2D* texture) const
{
    return images_.count(texture) != 0;
}

void TextureCache::textureDestroyed(Texture2D* texture)
{
    textures_.erase(texture);
    auto it = images_.find(texture);
    if (it != images_.end()) {
        // Move the image out first: its release must not run while the map
        // is being changed.
        RefPtr<Image> image = std::move(it->second);
        images_.erase(it);
    }
}

void TextureCache::simulateContextLoss()
{
    for (Texture2D* texture : textures_)
        texture->dropTexels();
}

int TextureCache::reloadAllTextures()
{
    int empty = 0;
    for (Texture2D* texture : textures_) {
        if (texture->hasTexels())
            continue;
        bool premultiplied = texture->hasPremultipliedAlpha();
        auto it = images_.find(texture);
        if (it != images_.end()) {
            texture->initWithImage(it->second.get());
        } else if (texture->isStringTexture()) {
            RefPtr<Image> image = TextRenderer::renderText(texture->getSourceText(), texture->getSourceFont());
            texture->initWithImage(image.get());
        }
        // The flag is the texture's, whatever the image says: a render
        // target's strip is marked premultiplied after it was made.
        texture->setPremultipliedAlpha(premultiplied);
        if (!texture->hasTexels())
            ++empty;
    }
    return empty;
}

} // namespace engine
