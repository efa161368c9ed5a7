// The frame of a 50 by 50 board on the phone's 1080 by 1920 surface, drawn
// by the software canvas and by the GL ES 2 renderer in the same run: the
// solved board (its finished picture, which is not zoomed), a board in play
// with every cell but one painted or marked as the solution has it (painted
// cells and the X of every unpainted one), and a board of marks only; the
// boards in play at the fitted zoom and zoomed in (2.5 times, and as far as
// the view lets).
//
//   bench_renderers [--benchmark_filter=GL]
//
// The iteration is one frame: the director's visit of the board scene and
// its drawing; for GL up to glFinish, so that the software GL (llvmpipe on a
// machine without a GPU) has drawn it too. Counter draw_calls: the GL draw
// calls of the frame (a phone wants them few; the target is under 100 for
// any board up to 50 by 50 at any zoom). Without EGL the GL runs are
// skipped with the reason.

#include "app/BoardViewLookup.h"
#include "app/NativeInterface.h"
#include "app/Surface.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/view/QVGenGuiBoard.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/PuzzleInstall.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int width = 1080, height = 1920;
constexpr double frameSeconds = 0.025;

std::unique_ptr<engine::gl::HeadlessGLRendering> gl;
std::string noGL;
engine::ManualClock* frameClock = nullptr;

void stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        frameClock->advance(frameSeconds);
        engine::Director::shared().mainLoop(static_cast<float>(frameSeconds));
    }
}

enum class BoardState { Solved, AllButOne, Marks };

// The board as a state of the benchmark, at the fitted zoom times `zoom`.
void showBoard(BoardState state, float zoom)
{
    QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
    if (state == BoardState::Solved) {
        nativeSolve();
    } else {
        // One cell left empty: the board stays in play (a solved one is not
        // zoomed).
        board->startHistoryGroup();
        for (int cell = 0; cell + 1 < board->getCellsCount(); ++cell) {
            int value = state == BoardState::Marks ? 0 : board->getCellSolution(cell) > 0 ? 1 : 0;
            board->setCellCurrent(cell, value, true, nullptr);
        }
        board->endHistoryGroup();
    }
    QVGenGuiBoard* view = getRunningSceneBoardView();
    engine::Size size = view->getBoardSize();
    view->zoom(view->getInitialZoom() * zoom, engine::Point(size.width / 2, size.height / 2));
    stepFrames(80);
}

void frameWithCanvas(benchmark::State& state, BoardState board, float zoom)
{
    showBoard(board, zoom);
    engine::Canvas canvas(width, height);
    engine::CanvasRenderer renderer(canvas, true);
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&renderer);
    for (auto _ : state) {
        director.drawScene();
        benchmark::DoNotOptimize(canvas.getPixels().data());
    }
    director.setRenderer(nullptr);
}

void frameWithGL(benchmark::State& state, BoardState board, float zoom)
{
    if (!gl || !*gl) {
        state.SkipWithError(("no headless GL ES 2 context: " + noGL).c_str());
        return;
    }
    showBoard(board, zoom);
    engine::gl::GLRenderer renderer(width, height);
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&renderer);
    for (auto _ : state) {
        director.drawScene();
        glFinish();
    }
    state.counters["draw_calls"] = renderer.getFrameDrawCalls();
    if (engine::gl::getErrorCount() > 0)
        state.SkipWithError("GL reported errors");
    director.setRenderer(nullptr);
}

void registerBenchmarks()
{
    struct Board {
        const char* name;
        BoardState state;
        float zoom;
    };
    // Solved last: a solved board stays finished.
    for (Board board : {Board{"AllButOne/Fit", BoardState::AllButOne, 1},
                        Board{"AllButOne/Zoom2.5", BoardState::AllButOne, 2.5f},
                        Board{"AllButOne/ZoomMax", BoardState::AllButOne, 100}, Board{"Marks/Fit", BoardState::Marks, 1},
                        Board{"Marks/ZoomMax", BoardState::Marks, 100}, Board{"Solved/Fit", BoardState::Solved, 1}}) {
        std::string suffix = std::string("/50x50/") + board.name;
        benchmark::RegisterBenchmark(("Canvas" + suffix).c_str(), frameWithCanvas, board.state, board.zoom)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("GL" + suffix).c_str(), frameWithGL, board.state, board.zoom)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::filesystem::path data = std::filesystem::temp_directory_path() / "dapplo-bench-renderers";
    std::filesystem::remove_all(data);
    HostOptions options;
    options.dataDir = data.string() + "/";
    int status = 0;
    {
        DesktopHost desktop(options);
        // The phone's puzzle screen as far as the core calls it.
        auto value = [](host::HostValue result) { return [result](const host::HostArguments&) { return result; }; };
        host::InProcessBackend& backend = desktop.backend();
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                               value(host::HostPoint{width, height}));
        backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativePuzzleChanged", "(I)V", value({}));
        backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip", "()V", value({}));
        backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation", "()I", value(0));
        engine::ManualClock manual;
        frameClock = &manual;
        engine::Settings::shared().setBoolForKey("Settings-PrecisionCursor", false);
        // Before the board is built, so that its render targets are
        // framebuffers as on the phone.
        gl = std::make_unique<engine::gl::HeadlessGLRendering>(width, height);
        if (!*gl)
            noGL = gl->getError();
        InstalledPuzzle installed = installPuzzleFile(DAPPLO_SOURCE_DIR "/samples/dapplo-50x50.xml");
        if (!installed) {
            std::fprintf(stderr, "bench_renderers: %s\n", installed.error.c_str());
            status = 1;
        } else {
            nativeSetPuzzle(installed.id);
            onSurfaceCreated(width, height);
            stepFrames(1);
            registerBenchmarks();
            benchmark::RunSpecifiedBenchmarks();
        }
        takeDownApplication();
        gl.reset();
        engine::Settings::shared().reset();
    }
    std::filesystem::remove_all(data);
    benchmark::Shutdown();
    return status;
}
