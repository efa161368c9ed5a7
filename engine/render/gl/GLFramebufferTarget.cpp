#include "engine/render/gl/GLFramebufferTarget.h"

#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLDrawTarget.h"
#include "host/Log.h"

#include <GLES2/gl2.h>

namespace engine::gl {

namespace {

class FramebufferTarget final : public GLDrawTarget {
public:
    FramebufferTarget(int width, int height) : GLDrawTarget(width, height) {}
    ~FramebufferTarget() override
    {
        // Names of an older context went with it.
        if (generation_ == getContextGeneration() && isGLRendering()) {
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteTextures(1, &colour_);
        }
    }

    // Made in the current context; false when the driver refuses it.
    bool make()
    {
        generation_ = getContextGeneration();
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, getWidth(), getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            host::log(host::LogPriority::Error, "engine", "RenderTexture: a framebuffer of %d by %d is refused (0x%04x)",
                      getWidth(), getHeight(), static_cast<unsigned>(status));
            return false;
        }
        // A new texture's texels are undefined; a render target starts clear.
        bool scissor = isScissorEnabled();
        setScissorEnabled(false);
        clear({0, 0, 0, 0});
        setScissorEnabled(scissor);
        return true;
    }

protected:
    unsigned framebufferName() override
    {
        // After a lost context the target is made again, empty, as a real
        // framebuffer's contents would be lost too.
        if (generation_ != getContextGeneration())
            make();
        return framebuffer_;
    }

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    unsigned generation_ = 0;
};

} // namespace

std::unique_ptr<DrawTarget> makeFramebufferTarget(int width, int height)
{
    if (!isGLRendering())
        return nullptr;
    auto target = std::make_unique<FramebufferTarget>(width, height);
    if (!target->make())
        return nullptr;
    return target;
}

} // namespace engine::gl
