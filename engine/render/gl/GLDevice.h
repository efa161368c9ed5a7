#pragma once

#include <set>

namespace engine {
class Texture2D;
}

namespace engine::gl {
class GLDrawTarget;
}

// The engine's side of a GL ES 2 context: whether the engine draws with GL
// at all, which context its GL names belong to, the textures uploaded into
// it, and the counts a frame reports (draw calls, GL errors).
//
// Every GL name the engine keeps (programs, textures, buffers,
// framebuffers) is tagged with the generation of the context it was made
// in. A new context (the surface made again after a lost context) starts a
// new generation, so nothing is ever drawn with, or deleted as, a name of
// the old context: it is made again in the new one.
namespace engine::gl {

// True while a context is attached: drawing goes to GL, render textures
// are framebuffers, programs are compiled.
bool isGLRendering();
// True when the calling thread has a current EGL context.
bool isContextCurrent();

// The context current on this thread is the one the engine draws with from
// now on (a new generation: what was made in an earlier one is forgotten).
void attachCurrentContext();
// Back to the software canvas. With `deleteNames` (the context is still
// current) the engine's GL objects are deleted first; otherwise they are
// only forgotten (they went with their context).
void detachContext(bool deleteNames);
// Starts at 1 with the first attached context.
unsigned getContextGeneration();

// The GL default state the engine's drawing expects: no depth test, no
// culling, no dithering, blending on, scissor off, tightly packed rows.
void restoreDefaultState();

// The texture object of `texture` in the current context, uploaded from its
// texels when it is new there or its texels changed since; 0 when it has
// no texels (lost and not rebuilt) or GL is not in use.
unsigned textureNameFor(const Texture2D& texture);
// The texture is going away: its GL texture is deleted.
void forgetTexture(const Texture2D* texture);
// Uploads every texture of the set (after a lost context every one is new).
void uploadTextures(const std::set<Texture2D*>& textures);
// How many textures have a GL texture in the current context.
int uploadedTextureCount();

// Live draw targets, so that a texture that goes away or changes first has
// the batches that use it drawn (a batch holds the texture's name only).
void addDrawTarget(GLDrawTarget* target);
void removeDrawTarget(GLDrawTarget* target);

// The buffer the draw targets stream their vertices through.
unsigned vertexBufferName();

// Real GL draw calls since the last reset (the frame's, for the renderer).
int getDrawCallCount();
void countDrawCall();
void resetDrawCallCount();

// Reads every pending GL error; each is counted and logged with `where`.
// Returns how many there were.
int checkErrors(const char* where);
// GL errors seen since the context was attached.
int getErrorCount();

} // namespace engine::gl
