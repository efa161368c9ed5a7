// One frame of the board as `dapplo play` makes it, at a phone's size and at
// twice that, for the bundled 30 by 30 and 50 by 50 samples: the renderer's
// frame entry (the engine's frame step, the actions and the drawing of the
// scene into the software canvas) and the copy of the canvas into a
// top-down picture, as the window's streaming texture takes it. Everything
// goes through the entry points the phone uses (surface creation, frame,
// touches); the clock is a manual one that moves a frame interval a frame.
//
//   bench_frames [--benchmark_filter=Tap/width:1080]
//   DAPPLO_BENCH_PUZZLES=DIR    boards of its own (dapplo-30x30.xml, dapplo-50x50.xml)
//   DAPPLO_CANVAS_THREADS=N     the canvas's drawing threads
//
//   Tap   a tap every few frames, each on another cell: the touch highlight
//         fades while the cell is painted, so an animation always runs.
//   Pan   the board zoomed in by a pinch, then two fingers move it a few
//         pixels every frame: every node of the board moves, nothing stays
//         where the last frame drew it (a frame drawn whole).
//   Hint  the board zoomed in; two fingers take it far to one side, then
//         the hint is asked for and shown: the frames of the board's
//         scroll to the hinted cells are timed.
//   Solve the board zoomed in and then solved: the frames of its zoom out
//         to the whole board are timed; between them the board is started
//         again and zoomed in, untimed.
// The iteration time is one frame; the phone's frame budget here is 25 ms.
// Of the frames that drew something: drawn_ms and worst_ms, their mean and
// longest time by the clock (the canvas draws on several threads), cpu_ms
// their mean CPU time on all threads; redrawn, the share of the window
// drawn again a frame.

#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Director.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/PlayHost.h"
#include "tools/dapplo/PuzzleInstall.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double frameSeconds = 1.0 / 60;
// A tap is down for two frames and comes every eight.
constexpr int tapEvery = 8;
// The board's scroll to a hint takes 0.2 s, its zoom out when solved 0.5 s.
constexpr int scrollFrames = 12;
constexpr int zoomOutFrames = 30;

// The time a frame takes, as the window waits for it (the canvas may draw
// on several threads: DAPPLO_CANVAS_THREADS sets how many), and the CPU
// time of all of the process's threads.
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The data directory of one benchmark, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "dapplo-bench-frames-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern + "/";
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The puzzle open on a surface of that size, drawn into a canvas of the
// same size by the director, as in the play window.
class PlayedBoard {
public:
    PlayedBoard(const std::string& puzzleFile, int width, int height)
        : width_(width), height_(height), desktop_(options(scratch_.path())),
          host_(desktop_.backend(), PlayHost::Facts{}), canvas_(width, height), renderer_(canvas_, true)
    {
        host_.setWindowSize(width, height);
        engine::Settings::shared().reset();
        // Taps paint the cell under the finger.
        engine::Settings::shared().setBoolForKey("Settings-PrecisionCursor", false);
        InstalledPuzzle installed = installPuzzleFile(puzzleFile);
        if (!installed) {
            error_ = installed.error;
            return;
        }
        engine::Director::shared().setRenderer(&renderer_);
        engine::AutoreleasePool pool;
        nativeSetPuzzle(installed.id);
        onSurfaceCreated(width, height);
        for (int i = 0; i < 3; ++i)
            frame(true);
    }
    ~PlayedBoard() { engine::Director::shared().setRenderer(nullptr); }

    const std::string& error() const { return error_; }

    // The clock moves a frame interval; the frame entry steps and draws,
    // as a retained frame of the canvas (as the window draws), with
    // `retained` false one that is drawn whole, as the window draws a frame
    // where everything changed.
    void frame(bool retained)
    {
        clock_.advance(frameSeconds);
        if (!retained)
            canvas_.forgetRetainedFrame();
        canvas_.beginRetainedFrame();
        onRendererDrawFrame();
        changed_ = canvas_.endRetainedFrame();
    }

    // A frame and its presenting, counted: the share of the window drawn
    // again, and the time of each frame that drew something.
    void countedFrame(bool retained)
    {
        const double start = wallSeconds(), startCpu = processSeconds();
        frame(retained);
        present();
        const double seconds = wallSeconds() - start, cpuSeconds = processSeconds() - startCpu;
        ++frames_;
        redrawnPixels_ += static_cast<double>(changed_.width) * changed_.height;
        if (!changed_.empty()) {
            ++drawnFrames_;
            drawnSeconds_ += seconds;
            drawnCpuSeconds_ += cpuSeconds;
            worstSeconds_ = std::max(worstSeconds_, seconds);
        }
    }

    // What the window's texture is given of the frame: the rows it drew
    // again, from the top.
    void present()
    {
        if (changed_.empty())
            return;
        const std::vector<std::uint8_t>& pixels = canvas_.getPixels();
        const std::size_t canvasRow = static_cast<std::size_t>(width_) * 4;
        const std::size_t row = static_cast<std::size_t>(changed_.width) * 4;
        shown_.resize(row * static_cast<std::size_t>(changed_.height));
        const int top = changed_.y + changed_.height - 1;
        for (int i = 0; i < changed_.height; ++i)
            std::copy_n(&pixels[static_cast<std::size_t>(top - i) * canvasRow + changed_.x * 4], row, &shown_[i * row]);
        benchmark::DoNotOptimize(shown_.data());
    }

    bool unchanged() const { return changed_.empty(); }

    // The counted frames' figures: the share of the window's pixels drawn
    // again a frame; of the frames that drew, the mean and the longest time
    // and the mean CPU time of all threads.
    void report(benchmark::State& state) const
    {
        state.counters["redrawn"] = frames_ > 0 ? redrawnPixels_ / frames_ / (static_cast<double>(width_) * height_) : 0;
        state.counters["drawn_ms"] = drawnFrames_ > 0 ? drawnSeconds_ / drawnFrames_ * 1e3 : 0;
        state.counters["worst_ms"] = worstSeconds_ * 1e3;
        state.counters["cpu_ms"] = drawnFrames_ > 0 ? drawnCpuSeconds_ / drawnFrames_ * 1e3 : 0;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    static HostOptions options(const std::string& dataDir)
    {
        HostOptions options;
        options.dataDir = dataDir;
        return options;
    }

    int width_;
    int height_;
    ScratchDirectory scratch_;
    DesktopHost desktop_;
    PlayHost host_;
    ApplicationSession session_;
    engine::ManualClock clock_;
    engine::Canvas canvas_;
    engine::CanvasRenderer renderer_;
    std::vector<std::uint8_t> shown_;
    engine::Canvas::PixelRect changed_;
    double redrawnPixels_ = 0;
    int frames_ = 0;
    int drawnFrames_ = 0;
    double drawnSeconds_ = 0;
    double drawnCpuSeconds_ = 0;
    double worstSeconds_ = 0;
    std::string error_;
};

// The bundled sample of that side, or dapplo-SIDExSIDE.xml in the folder
// DAPPLO_BENCH_PUZZLES names (other boards of the same sizes).
std::string sample(int side)
{
    const char* folder = std::getenv("DAPPLO_BENCH_PUZZLES");
    return std::string(folder ? folder : DAPPLO_SAMPLES) + "/dapplo-" + std::to_string(side) + "x" +
           std::to_string(side) + ".xml";
}

// Arguments: window width, window height, board side, and 1 for retained
// frames (as the window draws) or 0 for the whole frame drawn every time.
void frameArguments(benchmark::internal::Benchmark* b)
{
    for (int retained : {1, 0})
        for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}})
            for (int side : {30, 50})
                b->Args({width, height, side, retained});
    b->ArgNames({"width", "height", "board", "retained"})->Unit(benchmark::kMillisecond);
}

// A pinch about the middle zooms the board in; then `settle` frames.
void zoomIn(PlayedBoard& board, int settle)
{
    engine::AutoreleasePool pool;
    const float y = static_cast<float>(board.height()) / 2;
    const float middle = static_cast<float>(board.width()) / 2;
    onRendererTouchBegan(1, middle - 20, y);
    onRendererTouchBegan(2, middle + 20, y);
    for (int i = 1; i <= 10; ++i) {
        onRendererTouchMoved(1, middle - 20 - 10.0f * i, y);
        onRendererTouchMoved(2, middle + 20 + 10.0f * i, y);
        board.frame(true);
    }
    onRendererTouchEnded(1, middle - 120, y);
    onRendererTouchEnded(2, middle + 120, y);
    for (int i = 0; i < settle; ++i)
        board.frame(true);
}

// Frames, untimed, until the picture stays as it is (at most `most`).
void settle(PlayedBoard& board, int most)
{
    for (int i = 0; i < most; ++i) {
        engine::AutoreleasePool pool;
        board.frame(true);
        if (board.unchanged())
            return;
    }
}

void Tap(benchmark::State& state)
{
    PlayedBoard board(sample(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)));
    if (!board.error().empty()) {
        state.SkipWithError(board.error().c_str());
        return;
    }
    const float middleX = static_cast<float>(board.width()) / 2;
    const float middleY = static_cast<float>(board.height()) / 2;
    // Cells around the middle of the board, one after the other.
    const float step = static_cast<float>(board.width()) / static_cast<float>(state.range(2));
    int frames = 0;
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        int phase = frames % tapEvery;
        float x = middleX + static_cast<float>((frames / tapEvery) % 5 - 2) * step;
        if (phase == 0)
            onRendererTouchBegan(1, x, middleY);
        else if (phase == 2)
            onRendererTouchEnded(1, x, middleY);
        board.countedFrame(state.range(3) != 0);
        ++frames;
    }
    board.report(state);
}

void Pan(benchmark::State& state)
{
    PlayedBoard board(sample(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)));
    if (!board.error().empty()) {
        state.SkipWithError(board.error().c_str());
        return;
    }
    const float y = static_cast<float>(board.height()) / 2;
    const float left = static_cast<float>(board.width()) / 3;
    const float right = left * 2;
    // First a pinch zooms the board in, so that there is room to pan.
    zoomIn(board, 60);
    // Down, forty frames right by 3 pixels, forty back, up: the pan never
    // takes the board far.
    int frames = 0;
    for (auto _ : state) {
        engine::AutoreleasePool pool;
        int phase = frames % 82;
        float shift = static_cast<float>(phase <= 41 ? phase : 82 - phase) * 3;
        if (phase == 0) {
            onRendererTouchBegan(1, left, y);
            onRendererTouchBegan(2, right, y);
        } else if (phase == 81) {
            onRendererTouchEnded(1, left + shift, y);
            onRendererTouchEnded(2, right + shift, y);
        } else {
            onRendererTouchMoved(1, left + shift, y);
            onRendererTouchMoved(2, right + shift, y);
        }
        board.countedFrame(state.range(3) != 0);
        ++frames;
    }
    board.report(state);
}

void Hint(benchmark::State& state)
{
    PlayedBoard board(sample(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)));
    if (!board.error().empty()) {
        state.SkipWithError(board.error().c_str());
        return;
    }
    zoomIn(board, 0);
    settle(board, 120);
    const float y = static_cast<float>(board.height()) / 2;
    const float width = static_cast<float>(board.width());
    int frames = scrollFrames, scrolls = 0;
    while (state.KeepRunning()) {
        engine::AutoreleasePool pool;
        if (frames == scrollFrames || board.unchanged()) {
            // The scroll is over: far away to one side, untimed, and the
            // hint shown again.
            state.PauseTiming();
            const float from = scrolls % 2 ? width / 8 : width * 7 / 8, to = scrolls % 2 ? width * 7 / 8 : width / 8;
            onRendererTouchBegan(1, from - 20, y);
            onRendererTouchBegan(2, from + 20, y);
            for (int i = 1; i <= 8; ++i) {
                const float at = from + (to - from) * static_cast<float>(i) / 8;
                onRendererTouchMoved(1, at - 20, y);
                onRendererTouchMoved(2, at + 20, y);
                board.frame(true);
            }
            onRendererTouchEnded(1, to - 20, y);
            onRendererTouchEnded(2, to + 20, y);
            settle(board, 120);
            nativeGetNextMoveHintCategory();
            nativeShowAssistant();
            ++scrolls;
            frames = 0;
            state.ResumeTiming();
        }
        board.countedFrame(state.range(3) != 0);
        ++frames;
    }
    board.report(state);
}

void Solve(benchmark::State& state)
{
    PlayedBoard board(sample(static_cast<int>(state.range(2))), static_cast<int>(state.range(0)),
                      static_cast<int>(state.range(1)));
    if (!board.error().empty()) {
        state.SkipWithError(board.error().c_str());
        return;
    }
    int frames = zoomOutFrames;
    while (state.KeepRunning()) {
        engine::AutoreleasePool pool;
        if (frames == zoomOutFrames || board.unchanged()) {
            // Started again, zoomed in and solved, untimed.
            state.PauseTiming();
            nativeRestart();
            settle(board, 120);
            zoomIn(board, 0);
            settle(board, 120);
            nativeSolve();
            frames = 0;
            state.ResumeTiming();
        }
        board.countedFrame(state.range(3) != 0);
        ++frames;
    }
    board.report(state);
}

BENCHMARK(Tap)->Apply(frameArguments);
BENCHMARK(Pan)->Apply(frameArguments);
BENCHMARK(Hint)->Apply(frameArguments);
BENCHMARK(Solve)->Apply(frameArguments);

} // namespace

BENCHMARK_MAIN();
