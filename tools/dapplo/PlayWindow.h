#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "tools/dapplo/RendererOption.h"

#include <SDL.h>

#include <memory>
#include <string>

// The window of `dapplo play`: an SDL window whose picture is the engine's
// software canvas, copied into a streaming texture and presented. The
// canvas is the director's renderer for as long as the window exists, and
// has the window's size in pixels; a new size makes a new canvas.
//
// With RendererKind::GL the window has an SDL GL ES 2 context instead,
// current on this thread and attached to the engine, and the director's
// renderer is the GL renderer drawing into the window's framebuffer; a
// frame is shown by swapping the buffers.
class PlayWindow {
public:
    // Opens the video subsystem and a resizable window of that size, shown
    // at once. On failure the window is not open and error() says why (no
    // display, no video driver).
    PlayWindow(const std::string& title, int width, int height, RendererKind renderer = RendererKind::Canvas);
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }
    Uint32 windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

    // The size the window has now, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Takes on the window's current size (after a resize event): a canvas
    // of the new size. True when the size changed.
    bool updateSize();
    void setSize(int width, int height);
    void setTitle(const std::string& title);

    // The canvas the director draws into (without GL).
    engine::Canvas& canvas() { return *canvas_; }
    bool isGL() const { return context_ != nullptr; }

    // One frame: `draw` runs the renderer's frame entry, whose drawing into
    // the canvas is a retained frame: only where the picture differs from
    // the last frame's is it drawn again and copied into the window. False
    // when the picture is unchanged (nothing was drawn or copied).
    // With GL the frame is drawn whole; it is read back to tell whether the
    // picture changed (and for the screenshot).
    template <class Draw>
    bool drawFrame(const Draw& draw)
    {
        if (context_) {
            draw();
            return readGLFrame();
        }
        canvas_->beginRetainedFrame();
        draw();
        changed_ = canvas_->endRetainedFrame();
        return !changed_.empty();
    }

    // Presents the window: what changed in the last frame is copied into
    // the window's texture first. With `force` the window is shown again
    // even when nothing changed (it was exposed); otherwise nothing is done
    // for an unchanged picture.
    void present(bool force);

    // Writes what the window shows as a PNG file (opaque, rows from the
    // top). False when it cannot be read back or written.
    bool writeScreenshot(const std::string& path);

private:
    bool openGL(const std::string& title, int width, int height);
    void makeCanvas();
    bool readGLFrame();

    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<engine::Canvas> canvas_;
    std::unique_ptr<engine::CanvasRenderer> canvasRenderer_;
    // What the last frame drew again, not yet copied into the texture.
    engine::Canvas::PixelRect changed_;
    // Rows from the top for the texture's update.
    std::vector<std::uint8_t> rows_;
    // GL: the context, its renderer, the last frame's pixels (rows from the
    // bottom) and whether they are not shown yet.
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<engine::gl::GLRenderer> glRenderer_;
    std::vector<std::uint8_t> glFrame_;
    bool glFrameNew_ = false;
};
