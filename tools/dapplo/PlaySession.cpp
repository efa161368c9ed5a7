#include "tools/dapplo/PlaySession.h"

#include "app/BoardViewLookup.h"
#include "app/NativeInterface.h"
#include "app/RendererEvents.h"
#include "app/Surface.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "engine/base/String.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/PlayHost.h"
#include "tools/dapplo/PlayInput.h"
#include "tools/dapplo/PlayScript.h"
#include "tools/dapplo/PlayWindow.h"
#include "tools/dapplo/PuzzleInstall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// After the last input or the last change of the picture, frames go on for
// this long before the loop waits for events: delayed work of the board
// view (the refresh of hints half a second after a move) shows on its own.
constexpr double settleSeconds = 1.0;
// While idle the loop wakes this often to move the play time in the title.
constexpr int idleWakeMilliseconds = 1000;

int fail(const std::string& message) { return commandFailed("play", message); }

std::string puzzleName()
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenFormatHeader* header = puzzle ? puzzle->getHeader() : nullptr;
    engine::String* name = header ? header->getName() : nullptr;
    return name ? name->str() : std::string();
}

class PlayLoop {
public:
    PlayLoop(const PlayOptions& options, PlayWindow& window, PlayHost& host, host::InProcessBackend& backend,
             PlayScript* script)
        : options_(options), window_(window), host_(host), script_(script)
    {
        input_.setWindowSize(window.width(), window.height());
        host_.setWindowSize(window.width(), window.height());
        scriptWindow_.touch = [this](const PlayTouch& touch) { deliver(touch); };
        scriptWindow_.resize = [this](int width, int height) { window_.setSize(width, height); };
        scriptWindow_.screenshot = [this](const std::string& path) {
            if (!paused_) {
                drawFrame();
                window_.present(false);
            }
            return window_.writeScreenshot(path);
        };
        scriptWindow_.background = [this] { pause(); };
        scriptWindow_.foreground = [this] { resume(); };
        scriptWindow_.surfaceLost = [this] {
            engine::TextureCache::shared().simulateContextLoss();
            onSurfaceCreated(window_.width(), window_.height());
        };
        scriptWindow_.hostMissing = [&backend](const std::string& classPath, const std::string& method) {
            backend.markMissing(classPath, method);
        };
        scriptWindow_.setting = [this](const std::string& key, bool value) { changeSetting(key, value); };
    }

    void run();

private:
    void handle(const SDL_Event& event);
    // The renderer's frame entry; true when the picture changed.
    bool drawFrame();
    void deliver(const PlayInputEvent& event);
    void act(PlayAction action);
    void resized();
    void pause();
    void resume();
    void close();
    void refreshTitle(bool force);

    // As the host's settings screen: the store written, then the core told.
    void changeSetting(const std::string& key, bool value);

    const PlayOptions& options_;
    PlayWindow& window_;
    PlayHost& host_;
    PlayScript* script_;
    PlayScript::Window scriptWindow_;
    PlayInput input_;
    bool closing_ = false;
    bool paused_ = false;
    bool idle_ = false;
    // The next present shows the picture even if unchanged.
    bool showAgain_ = true;
    double activeUntil_ = 0;
    int framesDrawn_ = 0;
};

void PlayLoop::run()
{
    refreshTitle(true);
    const double interval = std::max(0.005, engine::Director::shared().getAnimationInterval());
    double nextFrame = engine::Clock::now();
    activeUntil_ = nextFrame + settleSeconds;
    while (!closing_) {
        double now = engine::Clock::now();
        const bool scripted = script_ && script_->running();
        if (scripted) {
            engine::AutoreleasePool pool;
            script_->runDue(now, interval, scriptWindow_);
            if (closing_)
                break;
        }
        const bool counting = options_.frames > 0;
        const bool active = counting || scripted || input_.hasFingerDown() || now < activeUntil_;
        if (paused_ && scripted) {
            // In the background until the script brings the window back.
            SDL_Event event;
            int wait = static_cast<int>(std::ceil((script_->dueAt() - now) * 1000));
            if (SDL_WaitEventTimeout(&event, std::clamp(wait, 1, idleWakeMilliseconds)))
                handle(event);
            continue;
        }
        if (paused_ || !active) {
            // Idle: nothing moves on screen, so nothing is stepped or drawn
            // until an event comes (or the title's clock moves on). Said
            // once, for whoever drives the window from outside: whatever
            // ran on the board has finished.
            if (!idle_)
                std::fprintf(stderr, "play: idle\n");
            idle_ = true;
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, idleWakeMilliseconds))
                handle(event);
            refreshTitle(false);
            nextFrame = engine::Clock::now();
            continue;
        }
        if (now < nextFrame) {
            SDL_Event event;
            int wait = static_cast<int>(std::ceil((nextFrame - now) * 1000));
            if (SDL_WaitEventTimeout(&event, std::max(1, wait)))
                handle(event);
            continue;
        }
        for (SDL_Event event; !closing_ && SDL_PollEvent(&event);)
            handle(event);
        if (closing_)
            break;
        if (paused_)
            continue;
        nextFrame = std::max(nextFrame + interval, engine::Clock::now());
        if (drawFrame())
            activeUntil_ = engine::Clock::now() + settleSeconds;
        window_.present(showAgain_);
        showAgain_ = false;
        refreshTitle(false);
        if (counting && ++framesDrawn_ >= options_.frames)
            close();
    }
    if (!closing_ && !paused_)
        close();
}

bool PlayLoop::drawFrame()
{
    engine::AutoreleasePool pool;
    return window_.drawFrame([] { onRendererDrawFrame(); });
}

void PlayLoop::handle(const SDL_Event& event)
{
    idle_ = false;
    activeUntil_ = engine::Clock::now() + settleSeconds;
    if (event.type == SDL_QUIT) {
        close();
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_.windowId()) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: close(); return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
        case SDL_WINDOWEVENT_MINIMIZED: pause(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone: it is shown again even
            // when the picture did not change.
            showAgain_ = true;
            resume();
            break;
        default: break;
        }
    }
    if (paused_)
        return;
    std::vector<PlayInputEvent> events;
    input_.translate(event, SDL_GetModState(), events);
    for (const PlayInputEvent& each : events)
        deliver(each);
}

void PlayLoop::deliver(const PlayInputEvent& event)
{
    engine::AutoreleasePool pool;
    if (const auto* action = std::get_if<PlayAction>(&event)) {
        act(*action);
        return;
    }
    const PlayTouch& touch = std::get<PlayTouch>(event);
    switch (touch.phase) {
    case PlayTouch::Phase::Began: onRendererTouchBegan(touch.id, touch.x, touch.y); break;
    case PlayTouch::Phase::Moved: onRendererTouchMoved(touch.id, touch.x, touch.y); break;
    case PlayTouch::Phase::Ended: onRendererTouchEnded(touch.id, touch.x, touch.y); break;
    case PlayTouch::Phase::Cancelled: onRendererTouchCancelled(touch.id, touch.x, touch.y); break;
    }
}

void PlayLoop::act(PlayAction action)
{
    std::fprintf(stderr, "play: %s\n", playActionName(action));
    if (const char* key = playSettingKey(action)) {
        // The defaults are the board view's (precision cursor and the
        // alternative long press on, the others off).
        bool defaultValue = action == PlayAction::TogglePrecisionCursor || action == PlayAction::ToggleAltLongPress;
        bool value = !engine::Settings::shared().getBoolForKey(key, defaultValue);
        changeSetting(key, value);
        host_.alert(std::string(playActionName(action)) + (value ? " on" : " off"));
        return;
    }
    switch (action) {
    case PlayAction::Undo: nativeUndo(); break;
    case PlayAction::Redo: nativeRedo(); break;
    case PlayAction::Hint: {
        int category = nativeGetNextMoveHintCategory();
        host_.showHintCategory(category);
        if (category >= 0)
            nativeShowAssistant();
        QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
        QVGenModelBoard* board = puzzle && category >= 0 ? puzzle->getBoard() : nullptr;
        std::fprintf(stderr, "play: hint %s\n", json::line(assistant_loop::moveJson(board)).c_str());
        break;
    }
    case PlayAction::Check:
        nativeShowErrors();
        host_.showErrorCount(nativeGetErrorsCount());
        break;
    case PlayAction::Fix: nativeFixErrors(); break;
    case PlayAction::Restart: nativeRestart(); break;
    case PlayAction::SmartFill: nativeSmartFill(); break;
    case PlayAction::Help: std::printf("dapplo play keys:\n%s", playKeyMap()); std::fflush(stdout); break;
    default: break;
    }
    refreshTitle(true);
}

void PlayLoop::changeSetting(const std::string& key, bool value)
{
    engine::Settings& settings = engine::Settings::shared();
    settings.setBoolForKey(key, value);
    settings.flush();
    nativeSettingsChanged();
}

void PlayLoop::resized()
{
    if (!window_.updateSize())
        return;
    std::vector<PlayInputEvent> cancelled;
    input_.cancelFingers(cancelled);
    for (const PlayInputEvent& each : cancelled)
        deliver(each);
    input_.setWindowSize(window_.width(), window_.height());
    host_.setWindowSize(window_.width(), window_.height());
    std::fprintf(stderr, "play: window %dx%d\n", window_.width(), window_.height());
    engine::AutoreleasePool pool;
    // The phone's surface change: the board is laid out again.
    onSurfaceRotated(window_.width(), window_.height());
}

void PlayLoop::pause()
{
    if (paused_)
        return;
    std::vector<PlayInputEvent> cancelled;
    input_.cancelFingers(cancelled);
    for (const PlayInputEvent& each : cancelled)
        deliver(each);
    paused_ = true;
    std::fprintf(stderr, "play: background\n");
    engine::AutoreleasePool pool;
    onRendererPause();
}

void PlayLoop::resume()
{
    if (!paused_ || closing_ || (SDL_GetWindowFlags(SDL_GetWindowFromID(window_.windowId())) & SDL_WINDOW_MINIMIZED))
        return;
    paused_ = false;
    std::fprintf(stderr, "play: foreground\n");
    engine::AutoreleasePool pool;
    onRendererResume();
}

void PlayLoop::close()
{
    if (closing_)
        return;
    if (!options_.screenshot.empty() && !paused_) {
        // The picture shows every event handled so far: what came since
        // the last frame is drawn first.
        drawFrame();
        window_.present(false);
    }
    pause();
    closing_ = true;
    if (!options_.screenshot.empty()) {
        if (window_.writeScreenshot(options_.screenshot))
            std::fprintf(stderr, "play: screenshot %s\n", options_.screenshot.c_str());
        else
            std::fprintf(stderr, "dapplo play: cannot write %s\n", options_.screenshot.c_str());
    }
    std::fprintf(stderr, "play: closed\n");
}

void PlayLoop::refreshTitle(bool force)
{
    if (host_.takeTitleChange() || force)
        window_.setTitle(host_.title());
}

} // namespace

int runPlaySession(const PlayOptions& options)
{
    HostOptions hostOptions;
    hostOptions.dataDir = options.dataDir;
    hostOptions.family = options.family;
    DesktopHost desktop(hostOptions);
    PlayHost host(desktop.backend(), PlayHost::Facts{options.tablet, options.density});
    host.setWindowSize(options.width, options.height);
    ApplicationSession session;

    // As `dapplo run`'s install: the file goes into its directory, where the
    // player's save, undo history and view state already are from an
    // earlier game.
    InstalledPuzzle installed = installPuzzleFile(options.puzzleFile);
    if (!installed)
        return fail(installed.error);
    std::optional<PlayScript> script;
    if (!options.script.empty()) {
        std::string error;
        script = PlayScript::read(options.script, error);
        if (!script)
            return fail(error);
    }
    {
        engine::AutoreleasePool pool;
        nativeSetPuzzle(installed.id);
        onSurfaceCreated(options.width, options.height);
        // The board view sets itself up one frame after it is made.
        onRendererDrawFrame();
    }
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle || !puzzle->getIsPuzzleRead() || !puzzle->getBoard() || !getRunningSceneBoardView())
        return fail(options.puzzleFile + " is not a readable Dapplo puzzle, nothing drawn");
    host.setPuzzleName(puzzleName());

    PlayWindow window(host.title(), options.width, options.height, options.renderer);
    if (!window.isOpen())
        return fail(window.error());
    if (window.isGL()) {
        // As on the phone, whose GL surface is created with its context
        // current: the surface is made again now that the window's context
        // is current (as after a lost context), so that programs, textures
        // and render targets are made in it.
        engine::AutoreleasePool pool;
        host.setWindowSize(window.width(), window.height());
        onSurfaceCreated(window.width(), window.height());
    }
    if (window.width() != options.width || window.height() != options.height) {
        engine::AutoreleasePool pool;
        host.setWindowSize(window.width(), window.height());
        onSurfaceRotated(window.width(), window.height());
    }
    std::fprintf(stderr, "play: window %dx%d, puzzle %s in %s (F1 or ?: the keys)\n", window.width(),
                 window.height(), installed.id.c_str(), installed.directory.c_str());
    PlayLoop loop(options, window, host, desktop.backend(), script ? &*script : nullptr);
    loop.run();
    return script && script->anyLineFailed() ? exitFailed : exitDone;
}
