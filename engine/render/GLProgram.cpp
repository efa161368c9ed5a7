/*
 * Compiles, links and selects GLSL programs, and keeps a copy of each uniform's last value that
 * can be read without GL. Linking is lazy: use() and the uniform setters end up in link(), which
 * returns at once if the program already belongs to the current context generation and otherwise
 * builds it again from the stored sources. Callers hold indexes into uniforms_, and glLocations_,
 * filled in the same order, translates them for the linked program. A file-wide pointer records
 * the program used last, and the setters consult it before they send a value to GL.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/RefPtr.h"
#include "engine/render/gl/GLDevice.h"
#include "host/Log.h"

#include <GLES2/gl2.h>

namespace engine {

namespace {

GLProgram* currentProgram = nullptr; // not owned; cleared when it dies

// GL's length counts the terminating null, so the text is cut there by returning it through
// c_str(). At least one zero byte is allocated, which makes an empty log an empty string.
std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// Returns 0 after logging the driver's message; the failed shader is already deleted, so the
// caller has nothing to clean up for it.
GLuint compile(GLenum kind, const std::string& source, const std::string& program)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        host::log(host::LogPriority::Error, "engine", "GLProgram %s: the %s shader does not compile: %s",
                  program.c_str(), kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                  infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// values_ is sized from the member uniforms_, not from the parameter, which has been moved from by
// then. This relies on uniforms_ being declared before values_.
GLProgram::GLProgram(std::string name, std::vector<std::string> uniforms)
    : name_(std::move(name)), uniforms_(std::move(uniforms)), values_(uniforms_.size(), std::array<float, 4>{})
{
}

GLProgram::~GLProgram()
{
    if (currentProgram == this)
        currentProgram = nullptr;
    // Deletes only a name that belongs to the current context; after a context change the same
    // number could denote another program.
    if (getProgramName() != 0)
        glDeleteProgram(programName_);
}

GLProgram* GLProgram::create(std::string name, std::vector<std::string> uniforms)
{
    return autoreleased(new GLProgram(std::move(name), std::move(uniforms)));
}

GLProgram* GLProgram::createWithSources(std::string name, std::string vertexSource, std::string fragmentSource,
                                        std::vector<std::string> attributes, std::vector<std::string> uniforms)
{
    auto* program = new GLProgram(std::move(name), std::move(uniforms));
    program->vertexSource_ = std::move(vertexSource);
    program->fragmentSource_ = std::move(fragmentSource);
    program->attributes_ = std::move(attributes);
    return autoreleased(program);
}

// A stored name counts only while GL is rendering and the context generation is the one it was
// linked in, so a lost context invalidates it without any notification.
unsigned GLProgram::getProgramName() const
{
    return programName_ != 0 && programGeneration_ == gl::getContextGeneration() && gl::isGLRendering()
               ? programName_
               : 0;
}

bool GLProgram::link()
{
    if (!gl::isGLRendering() || vertexSource_.empty() || fragmentSource_.empty())
        return false;
    if (getProgramName() != 0)
        return true;
    // A name of an older context died with it: never delete it in this one.
    programName_ = 0;
    // The locations are appended after linking, so old ones must go first or the indexes would no
    // longer match uniforms_.
    glLocations_.clear();
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_, name_);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource_, name_) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at link time, so they have to precede glLinkProgram.
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        glBindAttribLocation(program, static_cast<GLuint>(i), attributes_[i].c_str());
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go when it does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        host::log(host::LogPriority::Error, "engine", "GLProgram %s does not link: %s", name_.c_str(),
                  infoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    programName_ = program;
    programGeneration_ = gl::getContextGeneration();
    // A uniform the driver dropped still gets its -1 entry, which keeps both lists aligned.
    for (const std::string& uniform : uniforms_)
        glLocations_.push_back(glGetUniformLocation(program, uniform.c_str()));
    return true;
}

int GLProgram::getUniformLocation(const std::string& uniform) const
{
    // The result is an index into uniforms_, available before any link; for a repeated name the
    // first one wins.
    for (std::size_t i = 0; i < uniforms_.size(); ++i)
        if (uniforms_[i] == uniform)
            return static_cast<int>(i);
    return -1;
}

int GLProgram::getGLUniformLocation(int location)
{
    // The range is checked before link(), so a bad location never triggers a compile. Once link()
    // succeeds, glLocations_ has an entry for each uniform.
    if (location < 0 || static_cast<std::size_t>(location) >= uniforms_.size() || !link())
        return -1;
    return glLocations_[static_cast<std::size_t>(location)];
}

void GLProgram::use()
{
    // Recorded before linking, so current() reports this program even when there is no GL to link
    // it in.
    currentProgram = this;
    if (link())
        glUseProgram(programName_);
}

void GLProgram::setUniformLocationWith4fv(int location, const float* values, unsigned count)
{
    if (location < 0 || static_cast<std::size_t>(location) >= values_.size() || !values || count == 0)
        return;
    // Four floats are read whatever `count` says, and one vector is stored and sent; `values` must
    // point to at least four.
    for (int k = 0; k < 4; ++k)
        values_[static_cast<std::size_t>(location)][static_cast<std::size_t>(k)] = values[k];
    int glLocation = getGLUniformLocation(location);
    // glUniform calls act on the program in use, hence the test against currentProgram.
    if (currentProgram == this && glLocation >= 0)
        glUniform4fv(glLocation, 1, values);
}

void GLProgram::setUniformLocationWith1f(int location, float value)
{
    if (location < 0 || static_cast<std::size_t>(location) >= values_.size())
        return;
    // The other three components are cleared, so nothing of an earlier four-float value remains.
    values_[static_cast<std::size_t>(location)] = {value, 0, 0, 0};
    int glLocation = getGLUniformLocation(location);
    if (currentProgram == this && glLocation >= 0)
        glUniform1f(glLocation, value);
}

void GLProgram::resetUniforms()
{
    for (auto& value : values_)
        value = {};
    builtinsSet_ = false;
}

std::array<float, 4> GLProgram::getUniformValue(int location) const
{
    if (location < 0 || static_cast<std::size_t>(location) >= values_.size())
        return {};
    return values_[static_cast<std::size_t>(location)];
}

GLProgram* GLProgram::current()
{
    return currentProgram;
}

void GLProgram::clearCurrent()
{
    currentProgram = nullptr;
}

} // namespace engine
