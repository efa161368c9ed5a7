#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"

namespace engine {

const char* const kShaderPositionUColor = "ShaderPosition_uColor";

ShaderCache& ShaderCache::shared()
{
    static ShaderCache* instance = new ShaderCache();
    return *instance;
}

ShaderCache::ShaderCache()
{
    programs_ = Dictionary::create();
    programs_->markProcessLifetime();
    loadDefaultShaders();
}

GLProgram* ShaderCache::programForKey(const std::string& key) const
{
    return programs_->objectForKeyAs<GLProgram>(key);
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key)
{
    if (!program)
        return;
    program->markProcessLifetime();
    programs_->setObject(program, key);
}

void ShaderCache::loadDefaultShaders()
{
    addProgram(GLProgram::create(kShaderPositionUColor, {"CC_MVPMatrix", "u_color", "u_pointSize"}),
               kShaderPositionUColor);
}

void ShaderCache::reloadDefaultShaders()
{
    // The same program objects, made again: whoever kept a program (and its
    // uniform locations) may go on using it.
    if (GLProgram* program = programForKey(kShaderPositionUColor))
        program->resetUniforms();
    else
        loadDefaultShaders();
}

} // namespace engine
