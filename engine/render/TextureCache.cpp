#include "engine/render/TextureCache.h"

#include "engine/render/Image.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLDevice.h"
#include "host/Log.h"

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
    gl::forgetTexture(texture);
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
    // Into the GL context now rather than at the first draw of each: this is
    // the moment the surface comes back, not the middle of a frame.
    if (gl::isGLRendering())
        gl::uploadTextures(textures_);
    return empty;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (Texture2D* kept = textureForKey(path))
        return kept;
    Image* image = Image::create();
    if (!image->initWithPngFile(path)) {
        host::log(host::LogPriority::Error, "engine", "TextureCache: no picture %s", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture)
        return nullptr;
    registerImage(texture, image);
    addTexture(texture, path);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key)
{
    if (!texture)
        return;
    // Kept for the process, as the shader programs are; the image it is
    // rebuilt from goes with it.
    texture->markProcessLifetime();
    auto image = images_.find(texture);
    if (image != images_.end())
        image->second->markProcessLifetime();
    named_[key] = texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const
{
    auto it = named_.find(key);
    return it == named_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures()
{
    // Out of the map first: a texture that dies here calls textureDestroyed,
    // which must not find the map half cleared.
    std::map<std::string, RefPtr<Texture2D>> named;
    named.swap(named_);
}

} // namespace engine
