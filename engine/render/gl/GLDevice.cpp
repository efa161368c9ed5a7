/*
 * Keeps one process-wide record of the attached GL context: a texture object per Texture2D, a
 * shared vertex buffer, the registered draw targets and the counters. Attaching or detaching
 * empties the records of names and raises the generation, and the names are then made again on
 * demand. Before textureNameFor alters a texture object, or forgetTexture deletes one, the
 * registered targets draw the batches that hold its name.
 */
#include "engine/render/gl/GLDevice.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLDrawTarget.h"
#include "host/Log.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace engine::gl {

namespace {

// What the GL object last received. textureNameFor compares `revision` and `antiAliased` with the
// texture to choose between a full upload, a filter change and nothing; `name` 0 marks an entry
// that has no GL object yet.
struct UploadedTexture {
    GLuint name = 0;
    std::uint64_t revision = 0;
    bool antiAliased = true;
};

struct Device {
    bool attached = false;
    unsigned generation = 0;
    std::map<const Texture2D*, UploadedTexture> textures;
    GLuint vertexBuffer = 0;
    std::vector<GLDrawTarget*> targets; // not owned
    int drawCalls = 0;
    int errors = 0;
};

Device& device()
{
    // Never destroyed: textures in static storage may still die after main.
    static Device* instance = new Device();
    return *instance;
}

// Leaves the deleted names in the records, so forgetNames has to follow. The context that owns
// them must be current.
void deleteNames(Device& d)
{
    for (auto& [texture, uploaded] : d.textures)
        glDeleteTextures(1, &uploaded.name);
    if (d.vertexBuffer)
        glDeleteBuffers(1, &d.vertexBuffer);
}

void forgetNames(Device& d)
{
    d.textures.clear();
    d.vertexBuffer = 0;
}

// Before a texture's contents change or its name is deleted.
void flushBatchesUsing(GLuint name)
{
    for (GLDrawTarget* target : device().targets)
        target->flushIfUsing(name);
}

// Works on whatever texture is bound to the active unit, so the caller binds the right one first.
void setFilter(GLenum filter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
}

} // namespace

bool isGLRendering()
{
    return device().attached;
}

bool isContextCurrent()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void attachCurrentContext()
{
    Device& d = device();
    // Forgotten, not deleted: the old numbers may already stand for other objects in the context
    // that is current now.
    forgetNames(d);
    d.attached = true;
    // Detaching raises it too: attach gives 1, detach 2, the next attach 3, so no two attachments
    // share a number.
    ++d.generation;
    d.errors = 0;
    GLProgram::clearCurrent();
    // Has to come after `attached` is set, because it returns at once while no context is
    // attached.
    restoreDefaultState();
}

void detachContext(bool deleteNamesFirst)
{
    Device& d = device();
    if (!d.attached)
        return;
    if (deleteNamesFirst)
        deleteNames(d);
    forgetNames(d);
    d.attached = false;
    // Programs linked in it now count as not linked.
    ++d.generation;
    GLProgram::clearCurrent();
}

unsigned getContextGeneration()
{
    return device().generation;
}

void restoreDefaultState()
{
    if (!isGLRendering())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source colour is added unscaled, so it must already be multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
}

unsigned textureNameFor(const Texture2D& texture)
{
    Device& d = device();
    if (!d.attached || !texture.hasTexels())
        return 0;
    // Adds an empty entry for a texture not seen in this context; its name 0 is what makes it
    // fresh below.
    UploadedTexture& uploaded = d.textures[&texture];
    bool fresh = uploaded.name == 0;
    if (fresh)
        glGenTextures(1, &uploaded.name);
    glBindTexture(GL_TEXTURE_2D, uploaded.name);
    if (fresh || uploaded.revision != texture.getRevision()) {
        if (!fresh) {
            // A batch is drawn later and holds just the name, so it would show the new texels if
            // they were uploaded first. Flushing changes GL bindings, hence the second bind.
            flushBatchesUsing(uploaded.name);
            glBindTexture(GL_TEXTURE_2D, uploaded.name);
        }
        // The texels' rows from the top: row 0 is t = 0, as v = 0 is the
        // top of the picture for the engine.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.getTexels().data());
        // Any size: no mipmaps, clamped at the edges (as the canvas samples).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        uploaded.revision = texture.getRevision();
        setFilter(texture.isAntiAliased() ? GL_LINEAR : GL_NEAREST);
        uploaded.antiAliased = texture.isAntiAliased();
    } else if (uploaded.antiAliased != texture.isAntiAliased()) {
        // The filter is the texture object's: what is batched with the old
        // one is drawn with it first.
        flushBatchesUsing(uploaded.name);
        glBindTexture(GL_TEXTURE_2D, uploaded.name);
        setFilter(texture.isAntiAliased() ? GL_LINEAR : GL_NEAREST);
        uploaded.antiAliased = texture.isAntiAliased();
    }
    return uploaded.name;
}

void forgetTexture(const Texture2D* texture)
{
    Device& d = device();
    auto it = d.textures.find(texture);
    if (it == d.textures.end())
        return;
    if (d.attached) {
        // Flushed before the delete, since GL may give a freed name to a later texture and a
        // waiting batch would then draw that one.
        flushBatchesUsing(it->second.name);
        glDeleteTextures(1, &it->second.name);
    }
    d.textures.erase(it);
}

// Needs an attached context, as the unbinding at the end is not guarded. Textures without texels
// are passed over.
void uploadTextures(const std::set<Texture2D*>& textures)
{
    for (Texture2D* texture : textures)
        textureNameFor(*texture);
    glBindTexture(GL_TEXTURE_2D, 0);
}

int uploadedTextureCount()
{
    return static_cast<int>(device().textures.size());
}

void addDrawTarget(GLDrawTarget* target)
{
    device().targets.push_back(target);
}

void removeDrawTarget(GLDrawTarget* target)
{
    auto& targets = device().targets;
    targets.erase(std::remove(targets.begin(), targets.end(), target), targets.end());
}

// Made on first use in each context, because forgetNames sets it back to 0; without a context the
// result is 0.
unsigned vertexBufferName()
{
    Device& d = device();
    if (d.attached && d.vertexBuffer == 0)
        glGenBuffers(1, &d.vertexBuffer);
    return d.vertexBuffer;
}

int getDrawCallCount()
{
    return device().drawCalls;
}

void countDrawCall()
{
    ++device().drawCalls;
}

// Attaching a context zeroes the error count but not this one.
void resetDrawCallCount()
{
    device().drawCalls = 0;
}

int checkErrors(const char* where)
{
    if (!isGLRendering())
        return 0;
    int count = 0;
    // Bounded: a lost context may report the same error for ever.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < 16; error = glGetError()) {
        ++count;
        host::log(host::LogPriority::Error, "engine", "GL error 0x%04x after %s", static_cast<unsigned>(error), where);
    }
    device().errors += count;
    return count;
}

int getErrorCount()
{
    return device().errors;
}

} // namespace engine::gl
