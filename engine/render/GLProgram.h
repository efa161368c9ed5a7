#pragma once

#include "engine/base/Ref.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

// A shader program: a name, GLSL ES 1.00 sources, its attributes (bound to
// the indexes of their order) and uniforms, and the uniform values last set.
//
// While the engine draws with GL (gl::isGLRendering) the program is
// compiled and linked in the current context on first use, and setting a
// uniform sets it in GL too. The software renderer does not run GLSL: what
// a program "does" there is fixed by the draw call that uses it (the
// position-and-colour program fills with its "u_color").
//
// The locations given out are the indexes in the uniform list, whatever the
// renderer, and map to GL's own locations of the current context inside:
// drawing code looks a location up once and keeps it, and a driver that
// numbers the uniforms of a program linked again in a new context (after a
// lost context) differently cannot make a kept location name another
// uniform.
class GLProgram : public Ref {
public:
    // Autoreleased; a program without sources (never compiled).
    static GLProgram* create(std::string name, std::vector<std::string> uniforms);
    // Autoreleased; `attributes` are bound to locations 0, 1, ... in order.
    static GLProgram* createWithSources(std::string name, std::string vertexSource, std::string fragmentSource,
                                        std::vector<std::string> attributes, std::vector<std::string> uniforms);

    const std::string& getName() const { return name_; }
    // -1 when the program has no such uniform.
    int getUniformLocation(const std::string& uniform) const;
    // GL's location of the uniform at `location` in the current context;
    // -1 without GL, or for a uniform GL optimised away.
    int getGLUniformLocation(int location);

    // Makes this the program of the next draw calls (with GL: in use).
    void use();
    // Records that the built-in matrix was set (the draw target applies the
    // node transform itself and sets the projection when it draws).
    void setUniformsForBuiltins() { builtinsSet_ = true; }
    bool builtinsWereSet() const { return builtinsSet_; }

    // Ignored for a location of -1 or one the program does not have.
    void setUniformLocationWith4fv(int location, const float* values, unsigned count = 1);
    void setUniformLocationWith1f(int location, float value);
    // Every uniform back to zero, as a program made again after a lost
    // context starts; names stay.
    void resetUniforms();
    // Four floats (unset ones 0); zeros for an unknown location.
    std::array<float, 4> getUniformValue(int location) const;

    // With GL: compiles and links the sources in the current context unless
    // that was done already in it. False (with a log line) when there is no
    // GL, no source, or the driver refuses them.
    bool link();
    // The GL program of the current context; 0 when not linked in it.
    unsigned getProgramName() const;

    // The program made current last, or null.
    static GLProgram* current();
    static void clearCurrent();

private:
    GLProgram(std::string name, std::vector<std::string> uniforms);
    ~GLProgram() override;
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::string> attributes_;
    std::vector<std::string> uniforms_;
    std::vector<std::array<float, 4>> values_;
    bool builtinsSet_ = false;
    // GL: the program and its uniform locations, valid in the context of
    // that generation only (gl::getContextGeneration).
    unsigned programName_ = 0;
    unsigned programGeneration_ = 0;
    std::vector<int> glLocations_;
};

} // namespace engine
