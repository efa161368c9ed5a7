/*
 * Gives the engine a GL ES 2 context with no window: an EGL display, a configuration, a context
 * and a pbuffer, obtained in that order because the later ones need the earlier. Handles go into
 * the object as they are obtained, so when a step fails the destructor takes down what exists.
 * HeadlessGLRendering attaches the engine to such a context once it is current and detaches it
 * before the context goes.
 */
#include "engine/render/gl/HeadlessGLContext.h"

#include "engine/render/gl/GLDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace engine::gl {

namespace {

EGLDisplay surfacelessDisplay()
{
    // Asked without a display, EGL lists its client extensions, or gives null where it cannot. The
    // string has to be checked too, since eglGetProcAddress may return a pointer for a function
    // that is not supported.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless") && getPlatformDisplay)
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return EGL_NO_DISPLAY;
}

// Call it straight after the failing EGL call: eglGetError tells only of the latest one, and the
// destructor of the half-made object makes more.
bool fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text + " (EGL error 0x" + [] {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(eglGetError()));
            return std::string(buffer);
        }() + ")";
    return false;
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int width, int height, std::string* why)
{
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext());
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        fail(why, "no EGL display of the surfaceless platform");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        fail(why, "EGL does not initialise");
        return nullptr;
    }
    // Set only once initialised: with a null display_ the destructor does nothing.
    result->display_ = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is still a success to eglChooseConfig, with a count of 0.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        fail(why, "no EGL configuration for GL ES 2 with a pbuffer");
        return nullptr;
    }
    result->config_ = config;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        fail(why, "EGL has no GL ES");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        fail(why, "no GL ES 2 context");
        return nullptr;
    }
    result->context_ = context;
    if (!result->resize(width, height)) {
        fail(why, "no pbuffer of " + std::to_string(width) + " by " + std::to_string(height));
        return nullptr;
    }
    return result;
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (!display_)
        return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_)
        eglDestroySurface(display_, surface_);
    if (context_)
        eglDestroyContext(display_, context_);
    // The display stays initialised: EGL counts no references, and another
    // context of this process may still use it.
}

bool HeadlessGLContext::resize(int width, int height)
{
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // The new pbuffer is made before the old one goes, so a size that EGL refuses leaves the old
    // surface and its size in place.
    EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
    if (surface == EGL_NO_SURFACE)
        return false;
    EGLSurface old = surface_;
    surface_ = surface;
    width_ = width;
    height_ = height;
    bool current = makeCurrent();
    if (old)
        eglDestroySurface(display_, old);
    return current;
}

bool HeadlessGLContext::makeCurrent()
{
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

std::string HeadlessGLContext::describe() const
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Null without a current context, and a std::string cannot be built from null.
    return renderer ? renderer : "";
}

} // namespace engine::gl

namespace engine::gl {

HeadlessGLRendering::HeadlessGLRendering(int width, int height)
{
    context_ = HeadlessGLContext::create(width, height, &error_);
    if (context_)
        attachCurrentContext();
}

HeadlessGLRendering::~HeadlessGLRendering()
{
    // Runs before the member context_ is destroyed, so the engine's GL objects are deleted while
    // their context still exists.
    if (context_)
        detachContext(true);
}

} // namespace engine::gl
