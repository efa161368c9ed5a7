#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <set>

namespace engine {

class Image;
class Texture2D;

// Knows every live texture, so that the loss of the graphics context can be
// simulated and recovered from. A texture whose texels cannot be made again
// (one drawn into a render target, say) registers a copy of them as an
// image; string textures are rendered again from their text.
class TextureCache {
public:
    static TextureCache& shared();

    // Keeps `image` until the texture dies; registering again replaces it.
    void registerImage(Texture2D* texture, Image* image);
    bool hasRegisteredImage(const Texture2D* texture) const;

    // Every live texture loses its texels, as after a lost GL context.
    void simulateContextLoss();
    // Rebuilds what can be rebuilt: from the registered image, else by
    // rendering a string texture's text again. Returns how many textures
    // stay empty.
    int reloadAllTextures();

    std::size_t liveTextureCount() const { return textures_.size(); }

private:
    friend class Texture2D;
    TextureCache() = default;
    void textureCreated(Texture2D* texture) { textures_.insert(texture); }
    void textureDestroyed(Texture2D* texture);

    std::set<Texture2D*> textures_;               // not owned
    std::map<const Texture2D*, RefPtr<Image>> images_;
};

} // namespace engine
