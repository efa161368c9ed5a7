/*
 * Holds GLProgram objects in one dictionary by key and fills it with the two default programs as
 * the cache is constructed. Defaults and programs from outside alike go in through addProgram,
 * which marks them to last for the process. A reload looks the defaults up again by key and links
 * them in place, creating programs only when one is absent.
 */
#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"
#include "engine/render/gl/GLShaderSources.h"

namespace engine {

const char* const kShaderPositionUColor = "ShaderPosition_uColor";
const char* const kShaderPositionTextureColor = "ShaderPositionTextureColor";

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
    // A null program is ignored, so whatever the key held before stays there.
    if (!program)
        return;
    program->markProcessLifetime();
    programs_->setObject(program, key);
}

void ShaderCache::loadDefaultShaders()
{
    addProgram(GLProgram::createWithSources(kShaderPositionUColor, gl::positionUColorVertexSource,
                                            gl::positionUColorFragmentSource, {"a_position"},
                                            {"CC_MVPMatrix", "u_color", "u_pointSize"}),
               kShaderPositionUColor);
    addProgram(GLProgram::createWithSources(kShaderPositionTextureColor, gl::positionTextureColorVertexSource,
                                            gl::positionTextureColorFragmentSource,
                                            {"a_position", "a_texCoord", "a_color", "a_textured"},
                                            {"CC_MVPMatrix", "CC_Texture0"}),
               kShaderPositionTextureColor);
}

void ShaderCache::reloadDefaultShaders()
{
    // The same program objects, made again: whoever kept a program (and its
    // uniform locations) may go on using it.
    for (const char* key : {kShaderPositionUColor, kShaderPositionTextureColor}) {
        GLProgram* program = programForKey(key);
        // One missing default hands both keys to loadDefaultShaders. The return matters: going on
        // would reset and link programs that were made a moment ago.
        if (!program) {
            loadDefaultShaders();
            return;
        }
        program->resetUniforms();
        program->link();
    }
}

} // namespace engine
