#include "tools/dapplo/PlayWindow.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cstring>

PlayWindow::PlayWindow(const std::string& title, int width, int height, RendererKind renderer)
{
    if (renderer == RendererKind::GL) {
        if (openGL(title, width, height))
            updateSize();
        return;
    }
    // The picture is made on the CPU; a software renderer copies it to the
    // window without a GL context, which a bare X server (Xvfb) may not
    // offer. SDL_RENDER_DRIVER in the environment still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!window_ || !renderer_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
        return;
    }
    updateSize();
    if (!canvas_) {
        width_ = width;
        height_ = height;
        makeCanvas();
    }
}

// A window with a GL ES 2 context, as the phone's GL surface has: through
// EGL (which the engine asks whether a context is current), Mesa's software
// GL where there is no GPU.
bool PlayWindow::openGL(const std::string& title, int width, int height)
{
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (window_)
        context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        error_ = std::string("cannot open a window with a GL ES 2 context: ") + SDL_GetError();
        if (context_)
            SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
        return false;
    }
    // The play loop paces the frames itself.
    SDL_GL_SetSwapInterval(0);
    engine::gl::attachCurrentContext();
    width_ = width;
    height_ = height;
    glRenderer_ = std::make_unique<engine::gl::GLRenderer>(width, height);
    engine::Director::shared().setRenderer(glRenderer_.get());
    return true;
}

PlayWindow::~PlayWindow()
{
    if (!window_)
        return;
    engine::Director& director = engine::Director::shared();
    if (director.getRenderer() == canvasRenderer_.get() || (glRenderer_ && director.getRenderer() == glRenderer_.get()))
        director.setRenderer(nullptr);
    if (context_) {
        // Still current: the engine deletes its GL objects in it and draws
        // into canvases from now on.
        engine::gl::detachContext(true);
        glRenderer_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    // All of SDL, not only its video: what it opened on the side (its D-Bus
    // connection) goes too.
    SDL_Quit();
}

bool PlayWindow::updateSize()
{
    int width = 0, height = 0;
    if (context_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
    else
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    bool sized = context_ || canvas_;
    if (width < 1 || height < 1 || (sized && width == width_ && height == height_))
        return false;
    width_ = width;
    height_ = height;
    if (context_) {
        glRenderer_->setSize(width, height);
        glFrame_.clear();
    } else {
        makeCanvas();
    }
    return true;
}

void PlayWindow::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void PlayWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void PlayWindow::makeCanvas()
{
    engine::Director& director = engine::Director::shared();
    if (director.getRenderer() == canvasRenderer_.get())
        director.setRenderer(nullptr);
    canvas_ = std::make_unique<engine::Canvas>(width_, height_);
    // Each frame starts from transparent black, as on a GPU.
    canvasRenderer_ = std::make_unique<engine::CanvasRenderer>(*canvas_, true);
    director.setRenderer(canvasRenderer_.get());
    changed_ = {};
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, canvas_->getWidth(),
                                 canvas_->getHeight());
    if (texture_)
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

bool PlayWindow::readGLFrame()
{
    // Before the swap: after it the back buffer's contents are undefined.
    std::vector<std::uint8_t> pixels = glRenderer_->getWindowTarget().readPixels();
    if (pixels == glFrame_)
        return false;
    glFrame_ = std::move(pixels);
    glFrameNew_ = true;
    return true;
}

void PlayWindow::present(bool force)
{
    if (context_) {
        // The back buffer holds the last frame drawn, changed or not.
        if (glFrameNew_ || force)
            SDL_GL_SwapWindow(window_);
        glFrameNew_ = false;
        return;
    }
    const engine::Canvas::PixelRect changed = changed_;
    changed_ = {};
    if (changed.empty() && !force)
        return;
    if (texture_ && !changed.empty()) {
        // The canvas's rows run from the bottom up, the texture's from the
        // top down.
        const std::vector<std::uint8_t>& pixels = canvas_->getPixels();
        const std::size_t canvasRow = static_cast<std::size_t>(canvas_->getWidth()) * 4;
        const std::size_t row = static_cast<std::size_t>(changed.width) * 4;
        rows_.resize(row * static_cast<std::size_t>(changed.height));
        const int top = changed.y + changed.height - 1;
        for (int i = 0; i < changed.height; ++i)
            std::memcpy(&rows_[i * row], &pixels[static_cast<std::size_t>(top - i) * canvasRow + changed.x * 4], row);
        SDL_Rect area{changed.x, canvas_->getHeight() - 1 - top, changed.width, changed.height};
        SDL_UpdateTexture(texture_, &area, rows_.data(), static_cast<int>(row));
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_)
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool PlayWindow::writeScreenshot(const std::string& path)
{
    // What the window shows: the canvas (with GL, the last frame drawn)
    // with its alpha left out, as it is shown without blending.
    std::vector<std::uint8_t> pixels;
    int width = width_, height = height_;
    if (context_) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        if (glFrame_.size() != row * static_cast<std::size_t>(height))
            return false;
        pixels.resize(glFrame_.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * row], &glFrame_[(height - 1 - y) * row], row);
    } else {
        pixels = canvas_->copyPixelsTopDown();
        width = canvas_->getWidth();
        height = canvas_->getHeight();
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    engine::AutoreleasePool pool;
    engine::Image* image = engine::Image::create();
    return image->initWithRawData(std::move(pixels), width, height, false) && image->saveToPngFile(path);
}
