#pragma once

#include "engine/base/Dictionary.h"

#include <string>

namespace engine {

class GLProgram;

// Key of the program that fills geometry with one colour: a 2D position
// attribute, the built-in transform, "u_color" and "u_pointSize".
extern const char* const kShaderPositionUColor; // "ShaderPosition_uColor"
// Key of the program the GL draw target batches everything with: a 2D
// position, texture coordinates, a colour and a textured flag per vertex;
// the projection "CC_MVPMatrix" and the sampler "CC_Texture0".
extern const char* const kShaderPositionTextureColor; // "ShaderPositionTextureColor"

// Named shader programs, created on first use of the cache and kept for the
// process.
class ShaderCache {
public:
    static ShaderCache& shared();

    // Null for an unknown key.
    GLProgram* programForKey(const std::string& key) const;
    void addProgram(GLProgram* program, const std::string& key);
    // Makes the default programs again (after a lost context): the same
    // objects, their uniform values back to zero, compiled again in the new
    // context when the engine draws with GL (same sources, so the same
    // locations).
    void reloadDefaultShaders();

private:
    ShaderCache();
    void loadDefaultShaders();
    RefPtr<BasicDictionary<std::string>> programs_;
};

} // namespace engine
