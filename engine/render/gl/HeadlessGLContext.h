#pragma once

#include <memory>
#include <string>

namespace engine::gl {

// A GL ES 2 context without a window, for the desktop host, the tests and
// the benchmarks: EGL's surfaceless platform (Mesa; llvmpipe where there is
// no GPU) with a pbuffer as the window's framebuffer, current on the
// calling thread while the object lives.
class HeadlessGLContext {
public:
    // Null when EGL has no such display or context here; `why` then says
    // what failed, for a skip line or an error message.
    static std::unique_ptr<HeadlessGLContext> create(int width, int height, std::string* why = nullptr);
    // Releases the context from the thread and destroys it with its pbuffer.
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // A pbuffer of the new size, made current with the same context.
    bool resize(int width, int height);
    bool makeCurrent();
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // GL's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)", say).
    std::string describe() const;

private:
    HeadlessGLContext() = default;
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine::gl

namespace engine::gl {

// A headless context that the engine draws with for the life of the object
// (attachCurrentContext); at the end the engine's GL objects are deleted,
// the engine goes back to the software canvas and the context is destroyed.
class HeadlessGLRendering {
public:
    // Check the result: false with `getError` saying why when EGL cannot
    // give a context here.
    HeadlessGLRendering(int width, int height);
    ~HeadlessGLRendering();
    HeadlessGLRendering(const HeadlessGLRendering&) = delete;
    HeadlessGLRendering& operator=(const HeadlessGLRendering&) = delete;

    explicit operator bool() const { return context_ != nullptr; }
    const std::string& getError() const { return error_; }
    HeadlessGLContext* getContext() const { return context_.get(); }
    // The window's framebuffer (the pbuffer) becomes this size.
    bool resize(int width, int height) { return context_ && context_->resize(width, height); }

private:
    std::unique_ptr<HeadlessGLContext> context_;
    std::string error_;
};

} // namespace engine::gl
