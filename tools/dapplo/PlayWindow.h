#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

// The window of `dapplo play`: an SDL window whose picture is the engine's
// software canvas, copied into a streaming texture and presented. The
// canvas is the director's renderer for as long as the window exists, and
// has the window's size in pixels; a new size makes a new canvas.
class PlayWindow {
public:
    // Opens the video subsystem and a resizable window of that size, shown
    // at once. On failure the window is not open and error() says why (no
    // display, no video driver).
    PlayWindow(const std::string& title, int width, int height);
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

    // The canvas the director draws into.
    engine::Canvas& canvas() { return *canvas_; }

    // Copies the canvas into the window and presents it. False when the
    // canvas holds the same picture as at the last present, and nothing
    // was copied (the window shows it already).
    bool present(bool force);

    // Writes what the window shows as a PNG file (opaque, rows from the
    // top). False when it cannot be read back or written.
    bool writeScreenshot(const std::string& path);

private:
    void makeCanvas();

    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<engine::Canvas> canvas_;
    std::unique_ptr<engine::CanvasRenderer> canvasRenderer_;
    // The canvas's pixels at the last present, to tell an unchanged frame.
    std::vector<std::uint8_t> shown_;
};
