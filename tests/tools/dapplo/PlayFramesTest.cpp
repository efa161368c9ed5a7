// The play window's frames are retained frames of its canvas: only what
// changed is drawn again. Played through the phone's entry points, each
// frame must hold exactly the picture of the whole scene drawn afresh.

#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/scene/Director.h"
#include "tests/support/TestSupport.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/PlayHost.h"
#include "tools/dapplo/PuzzleInstall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int width = 300, height = 420;

// One step of the session before a frame: a touch, a native method.
using Step = std::function<void()>;

void touch(int id, float x, float y, int phase)
{
    if (phase == 0)
        onRendererTouchBegan(id, x, y);
    else if (phase == 1)
        onRendererTouchMoved(id, x, y);
    else
        onRendererTouchEnded(id, x, y);
}

} // namespace

TEST(PlayFramesTest, EveryRetainedFrameIsTheWholeScene)
{
    testing_support::TempDataDir data;
    HostOptions options;
    options.dataDir = data.path();
    DesktopHost desktop(options);
    PlayHost host(desktop.backend(), PlayHost::Facts{});
    host.setWindowSize(width, height);
    ApplicationSession session;
    engine::ManualClock clock;
    engine::Settings::shared().setBoolForKey("Settings-PrecisionCursor", false);
    InstalledPuzzle installed = installPuzzleFile(testing_support::sourcePath("samples/dapplo-10x10.xml"));
    ASSERT_TRUE(installed) << installed.error;

    engine::Canvas canvas(width, height);
    engine::CanvasRenderer renderer(canvas, true);
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&renderer);
    {
        engine::AutoreleasePool pool;
        nativeSetPuzzle(installed.id);
        onSurfaceCreated(width, height);
    }

    // Cells of the fitted 10 by 10 board: 26 pixels from (20, 20).
    auto cell = [](int row, int column) { return std::pair{20 + 26 * column + 13.0f, 20 + 26 * row + 13.0f}; };
    std::vector<std::pair<int, Step>> script; // frame number, step before it
    auto at = [&](int frame, Step step) { script.emplace_back(frame, std::move(step)); };
    auto [x1, y1] = cell(2, 3);
    at(3, [=] { touch(1, x1, y1, 0); });
    at(4, [=] { touch(1, x1, y1, 2); });
    // A drag along a row.
    auto [x2, y2] = cell(5, 1);
    at(20, [=] { touch(1, x2, y2, 0); });
    for (int i = 1; i <= 6; ++i)
        at(20 + i, [=] { touch(1, x2 + 26.0f * i, y2, 1); });
    at(27, [=] { touch(1, x2 + 26.0f * 6, y2, 2); });
    at(45, [] {
        if (nativeGetNextMoveHintCategory() >= 0)
            nativeShowAssistant();
    });
    at(65, [] { nativeShowErrors(); });
    at(75, [] { nativeUndo(); });
    // A pinch about the middle, then a pan of the zoomed board.
    at(85, [] { touch(1, 120, 200, 0); touch(2, 180, 220, 0); });
    for (int i = 1; i <= 8; ++i)
        at(85 + i, [=] { touch(1, 120 - 6.0f * i, 200, 1); touch(2, 180 + 6.0f * i, 220, 1); });
    at(94, [] { touch(1, 72, 200, 2); touch(2, 228, 220, 2); });
    at(100, [] { touch(1, 100, 200, 0); touch(2, 200, 200, 0); });
    for (int i = 1; i <= 8; ++i)
        at(100 + i, [=] { touch(1, 100 + 5.0f * i, 200 + 3.0f * i, 1); touch(2, 200 + 5.0f * i, 200 + 3.0f * i, 1); });
    at(109, [] { touch(1, 140, 224, 2); touch(2, 240, 224, 2); });
    at(115, [] { onSurfaceRotated(width, height); });

    std::size_t next = 0;
    int unchanged = 0, inPart = 0;
    for (int frame = 0; frame < 130; ++frame) {
        engine::AutoreleasePool pool;
        while (next < script.size() && script[next].first == frame)
            script[next++].second();
        clock.advance(1.0 / 60);
        canvas.beginRetainedFrame();
        onRendererDrawFrame();
        engine::Canvas::PixelRect redrawn = canvas.endRetainedFrame();
        unchanged += redrawn.empty();
        inPart += !redrawn.empty() && redrawn.width * redrawn.height < width * height;
        // Every frame that drew something, and some that did not.
        if (redrawn.empty() && frame % 5 != 0)
            continue;

        engine::Canvas whole(width, height);
        engine::CanvasRenderer wholeRenderer(whole, true);
        director.setRenderer(&wholeRenderer);
        director.drawScene();
        director.setRenderer(&renderer);
        ASSERT_EQ(canvas.getPixels(), whole.getPixels()) << "frame " << frame;
    }
    EXPECT_GT(unchanged, 20) << "frames of a still board draw nothing";
    EXPECT_GT(inPart, 10) << "frames that change a part of the board draw that part again";
    director.setRenderer(nullptr);
}
