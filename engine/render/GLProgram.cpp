#include "engine/render/GLProgram.h"

#include "engine/base/RefPtr.h"

namespace engine {

namespace {
GLProgram* currentProgram = nullptr; // not owned; cleared when it dies
}

GLProgram::GLProgram(std::string name, std::vector<std::string> uniforms)
    : name_(std::move(name)), uniforms_(std::move(uniforms)), values_(uniforms_.size(), std::array<float, 4>{})
{
}

GLProgram::~GLProgram()
{
    if (currentProgram == this)
        currentProgram = nullptr;
}

GLProgram* GLProgram::create(std::string name, std::vector<std::string> uniforms)
{
    return autoreleased(new GLProgram(std::move(name), std::move(uniforms)));
}

int GLProgram::getUniformLocation(const std::string& uniform) const
{
    for (std::size_t i = 0; i < uniforms_.size(); ++i)
        if (uniforms_[i] == uniform)
            return static_cast<int>(i);
    return -1;
}

void GLProgram::use()
{
    currentProgram = this;
}

void GLProgram::setUniformLocationWith4fv(int location, const float* values, unsigned count)
{
    if (location < 0 || static_cast<std::size_t>(location) >= values_.size() || !values || count == 0)
        return;
    for (int k = 0; k < 4; ++k)
        values_[static_cast<std::size_t>(location)][static_cast<std::size_t>(k)] = values[k];
}

void GLProgram::setUniformLocationWith1f(int location, float value)
{
    if (location < 0 || static_cast<std::size_t>(location) >= values_.size())
        return;
    values_[static_cast<std::size_t>(location)] = {value, 0, 0, 0};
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
