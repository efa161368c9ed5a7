#pragma once

#include "engine/base/Dictionary.h"

#include <string>

namespace engine {

class GLProgram;

// Key of the program that fills geometry with one colour: a 2D position
// attribute, the built-in transform, "u_color" and "u_pointSize".
extern const char* const kShaderPositionUColor; // "ShaderPosition_uColor"

// Named shader programs, created on first use of the cache and kept for the
// process.
class ShaderCache {
public:
    static ShaderCache& shared();

    // Null for an unknown key.
    GLProgram* programForKey(const std::string& key) const;
    void addProgram(GLProgram* program, const std::string& key);
    // Makes the default programs again (after a lost context): the same
    // objects, their uniform values back to zero, their locations the same.
    void reloadDefaultShaders();

private:
    ShaderCache();
    void loadDefaultShaders();
    RefPtr<BasicDictionary<std::string>> programs_;
};

} // namespace engine
