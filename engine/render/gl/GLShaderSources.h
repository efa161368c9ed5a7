#pragma once

// The GLSL ES 1.00 sources of the engine's default programs (ShaderCache).
namespace engine::gl {

// Positions in window pixels, mapped to clip space by CC_MVPMatrix; one
// colour for everything drawn.
inline const char* const positionUColorVertexSource = R"(
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
uniform float u_pointSize;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
}
)";

inline const char* const positionUColorFragmentSource = R"(
precision mediump float;
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

// The batch program: solid geometry (a_textured 0) and textured quads
// (a_textured 1, the texel times the colour) in one draw call, so that a
// line or a fan does not end a batch of sprites.
inline const char* const positionTextureColorVertexSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_textured;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_textured;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_color = a_color;
    v_textured = a_textured;
}
)";

// High precision where the GPU has it: a strip of digits is wider than
// mediump can address texel by texel.
inline const char* const positionTextureColorFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D CC_Texture0;
varying vec2 v_texCoord;
varying vec4 v_color;
varying float v_textured;
void main()
{
    vec4 texel = v_textured > 0.5 ? texture2D(CC_Texture0, v_texCoord) : vec4(1.0);
    gl_FragColor = texel * v_color;
}
)";

} // namespace engine::gl
