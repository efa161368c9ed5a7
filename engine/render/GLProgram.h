#pragma once

#include "engine/base/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

// A shader program of the software renderer: a name, its uniforms with
// their locations, and the values last set. The rasteriser does not run
// GLSL; what a program "does" is fixed by the draw call that uses it (the
// position-and-colour program fills with its "u_color"). Keeping the GL
// shape lets drawing code look up locations once and set uniforms the way
// it would on a GPU.
class GLProgram : public Ref {
public:
    // Autoreleased; uniform locations are the indexes in `uniforms`.
    static GLProgram* create(std::string name, std::vector<std::string> uniforms);

    const std::string& getName() const { return name_; }
    // -1 when the program has no such uniform.
    int getUniformLocation(const std::string& uniform) const;

    // Makes this the program of the next draw calls.
    void use();
    // Records the current canvas transform as the built-in matrix (the
    // canvas applies its own transform; this exists for the GL shape).
    void setUniformsForBuiltins() { builtinsSet_ = true; }
    bool builtinsWereSet() const { return builtinsSet_; }

    // Ignored for a location of -1 or one the program does not have.
    void setUniformLocationWith4fv(int location, const float* values, unsigned count = 1);
    void setUniformLocationWith1f(int location, float value);
    // Every uniform back to zero, as a program made again after a lost
    // context starts; names and locations stay.
    void resetUniforms();
    // Four floats (unset ones 0); zeros for an unknown location.
    std::array<float, 4> getUniformValue(int location) const;

    // The program made current last, or null.
    static GLProgram* current();
    static void clearCurrent();

private:
    GLProgram(std::string name, std::vector<std::string> uniforms);
    ~GLProgram() override;
    std::string name_;
    std::vector<std::string> uniforms_;
    std::vector<std::array<float, 4>> values_;
    bool builtinsSet_ = false;
};

} // namespace engine
