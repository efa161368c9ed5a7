#pragma once

#include "engine/base/RefPtr.h"

#include <map>
#include <set>
#include <string>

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
    // stay empty. With GL every texture is then uploaded again into the
    // current context (a new one after a lost context).
    int reloadAllTextures();

    std::size_t liveTextureCount() const { return textures_.size(); }

    // Pictures by name, the way scenes ask for their sheets ("sym32.png").
    // The texture of the PNG file at `path`, made on first use and kept
    // under that path for the process (rebuilt after a context loss); null,
    // with a log line, when the file cannot be read or decoded.
    Texture2D* addImage(const std::string& path);
    // Keeps `texture` under `key` for the process, so that addImage(key)
    // finds it without a file: for pictures the program makes itself (a
    // white cell texture standing in for an asset). Null texture: ignored.
    void addTexture(Texture2D* texture, const std::string& key);
    // Null when nothing is kept under the key.
    Texture2D* textureForKey(const std::string& key) const;
    // Lets go of the kept textures; those still used elsewhere live on.
    void removeAllTextures();

private:
    friend class Texture2D;
    TextureCache() = default;
    void textureCreated(Texture2D* texture) { textures_.insert(texture); }
    void textureDestroyed(Texture2D* texture);

    std::set<Texture2D*> textures_;               // not owned
    std::map<const Texture2D*, RefPtr<Image>> images_;
    std::map<std::string, RefPtr<Texture2D>> named_;
};

} // namespace engine
