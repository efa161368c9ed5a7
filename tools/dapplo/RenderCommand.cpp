// dapplo render: a picture of a puzzle for the people who make puzzles. The
// puzzle is opened the way the phone's host opens it (the puzzle identifier,
// the surface entry point, the product's board view), with the board as the
// save leaves it, and the running scene is drawn into a PNG file.
//
// Everything the core reads or writes lives in a data directory made for
// this one render and removed with all it holds at the end, so a render
// never touches the player's files, whatever --data-dir names.

#include "app/BoardViewLookup.h"
#include "app/NativeInterface.h"
#include "app/Surface.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/render/gl/HeadlessGLContext.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/view/QVGenGuiBoard.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/NumberOptions.h"
#include "tools/dapplo/PuzzleInstall.h"
#include "tools/dapplo/SceneRender.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int defaultWidth = 1080;
constexpr int defaultHeight = 1920;
constexpr int minSide = 16;
constexpr int maxSide = 4096;
// The engine's frame interval.
constexpr double frameSeconds = 0.025;
// Two seconds of frames after the last action: the longest animation the
// board view runs for what a render shows (the scroll to a move hint) is
// over well before.
constexpr int settleFrames = 80;

const char* const details =
    "Draws the puzzle as the phone shows it, with the board as SAVE leaves it,\n"
    "into FILE.png (--out - : standard output, and the JSON line goes to standard\n"
    "error) and prints one JSON line {\"render\": FILE.png, \"width\": W, ...}.\n"
    "With --hint the line gets \"hint\", the move as `dapplo hint` prints it; with\n"
    "--errors it gets \"errors\", their count. The precision cursor is not drawn.\n"
    "--zoom zooms about the board's middle. With --renderer gl the frame is drawn\n"
    "by GL ES 2 into a headless EGL context and the line gets \"drawCalls\", the\n"
    "GL draw calls of the frame.\n"
    "The render's data directory is made in DIR (default the system's temporary\n"
    "directory) and removed afterwards; nothing else in DIR is read or written.\n"
    "A puzzle or save that cannot be read, or a puzzle the core cannot open\n"
    "(a broken puzzle file), draws nothing; the reason is on standard error.\n\n";

// A directory of the render's own, made fresh inside `parent` (the
// system's temporary directory when empty) and removed with everything in
// it when this goes away. Only a directory this object made is ever
// removed.
class ScratchDataDir {
public:
    explicit ScratchDataDir(const std::string& parent)
    {
        std::error_code error;
        std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path(error) : std::filesystem::path(parent);
        if (error || base.empty())
            return;
        std::filesystem::create_directories(base, error);
        std::string pattern = (base / "dapplo-render-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
            return;
        path_ = buffer.data();
    }
    ~ScratchDataDir()
    {
        if (path_.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void stepFrames(engine::ManualClock& clock, int frames)
{
    for (int i = 0; i < frames; ++i) {
        clock.advance(frameSeconds);
        engine::Director::shared().mainLoop(static_cast<float>(frameSeconds));
    }
}

// The phone's puzzle screen as far as the core calls it; the render has no
// screen to update.
void registerPuzzleScreen(host::InProcessBackend& backend, int width, int height)
{
    auto value = [](host::HostValue result) { return [result](const host::HostArguments&) { return result; }; };
    backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                           value(host::HostPoint{width, height}));
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativePuzzleChanged", "(I)V", value({}));
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip", "()V", value({}));
    backend.registerMethod(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation", "()I", value(0));
}

int fail(const std::string& message) { return commandFailed("render", message); }

// The PNG written at `path` copied to standard output.
bool copyToStandardOutput(const std::string& path)
{
    std::optional<std::string> bytes = engine::FileUtils::shared().readFile(path);
    if (!bytes)
        return false;
    bool written = std::fwrite(bytes->data(), 1, bytes->size(), stdout) == bytes->size();
    return std::fflush(stdout) == 0 && written;
}

struct RenderRequest {
    std::string file;
    std::string out;
    int width = defaultWidth;
    int height = defaultHeight;
    bool solution = false;
    bool hint = false;
    bool errors = false;
    RendererKind renderer = RendererKind::Canvas;
    float zoom = 0; // 0: as the view fits it
};

int render(const RenderRequest& request, HostOptions options)
{
    ScratchDataDir scratch(options.dataDir);
    if (scratch.path().empty())
        return fail("cannot make a data directory of its own" +
                    (options.dataDir.empty() ? std::string() : " in " + options.dataDir));
    options.dataDir = scratch.path();
    DesktopHost desktop(options);
    ApplicationSession session;
    std::string glError;
    auto gl = startSceneRendering(request.renderer, request.width, request.height, glError);
    if (!glError.empty())
        return fail(glError);
    registerPuzzleScreen(desktop.backend(), request.width, request.height);
    engine::ManualClock clock;
    engine::Settings::shared().reset();
    // A picture of the puzzle, not of the player's tools.
    engine::Settings::shared().setBoolForKey("Settings-PrecisionCursor", false);

    InstalledPuzzle installed = installPuzzleFile(request.file);
    if (!installed)
        return fail(installed.error);
    if (!options.save.empty()) {
        std::optional<std::string> save = engine::FileUtils::shared().readFile(options.save);
        if (!save)
            return fail("cannot read " + options.save);
        if (!engine::FileUtils::shared().writeFileAtomically(installed.directory + "/save.xml", *save))
            return fail("cannot write into " + installed.directory);
    }

    nativeSetPuzzle(installed.id);
    onSurfaceCreated(request.width, request.height);
    // The board view sets itself up one frame after it is made.
    stepFrames(clock, 1);
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenGuiBoard* view = getRunningSceneBoardView();
    if (!puzzle || !puzzle->getIsPuzzleRead() || !puzzle->getBoard() || !view)
        return fail(request.file + " is not a readable Dapplo puzzle, nothing drawn");

    json::Value line;
    line["render"] = json::text(request.out);
    line["width"] = request.width;
    line["height"] = request.height;
    if (request.solution)
        nativeSolve();
    if (request.hint) {
        // As the host asks: the category first, which keeps the move as the
        // model's current hint, then the action that shows it.
        if (nativeGetNextMoveHintCategory() >= 0)
            nativeShowAssistant();
        line["hint"] = assistant_loop::moveJson(puzzle->getBoard());
    }
    if (request.errors) {
        nativeShowErrors();
        line["errors"] = nativeGetErrorsCount();
    }
    if (request.zoom > 0) {
        engine::Size board = view->getBoardSize();
        view->zoom(view->getInitialZoom() * request.zoom, engine::Point(board.width / 2, board.height / 2));
    }
    stepFrames(clock, settleFrames);

    // "-" is standard output: the picture is drawn into the render's own
    // directory first, and the JSON line goes to standard error instead.
    const bool toStandardOutput = request.out == "-";
    std::string path = toStandardOutput ? scratch.path() + "/render.png" : request.out;
    SceneRenderResult rendered = renderRunningScene(path, maxSide, request.renderer);
    if (!rendered)
        return fail(rendered.error);
    if (request.renderer == RendererKind::GL)
        line["drawCalls"] = rendered.drawCalls;
    if (toStandardOutput && !copyToStandardOutput(path))
        return fail("cannot write the picture to standard output");
    std::fprintf(toStandardOutput ? stderr : stdout, "%s\n", json::line(line).c_str());
    std::fflush(toStandardOutput ? stderr : stdout);
    return exitDone;
}

CommandAction defineRender(CLI::App& command)
{
    struct Render {
        HostOptions options;
        RenderRequest request;
    };
    auto state = std::make_shared<Render>();
    state->options.addTo(command);
    addSizeOption(command, state->request.width, state->request.height, minSide, maxSide,
                  "Surface, 16 to 4096 pixels a side (default 1080x1920)");
    command.add_flag("--solution", state->request.solution, "The solved picture");
    command.add_flag("--hint", state->request.hint, "The assistant's next move shown");
    command.add_flag("--errors", state->request.errors, "The wrong cells marked, as the check does");
    command.add_option("--zoom", state->request.zoom, "Board zoomed Z times its fitted size (0.1 to 10)")
        ->type_name("Z")
        ->check(CLI::Range(0.1f, 10.0f).description(""));
    addRendererOption(command, state->request.renderer);
    command.add_option("--out", state->request.out, "The PNG to write; - for standard output")
        ->type_name("FILE.png")
        ->required();
    command.add_option("PUZZLE_FILE", state->request.file, "The puzzle file")->required();
    command.footer(std::string(details) + exitStatusHelp);
    return [state] {
        if (std::string error = state->options.saveError(); !error.empty())
            return fail(error);
        return render(state->request, state->options);
    };
}

} // namespace

DAPPLO_COMMAND(render, "Draw the puzzle as the phone shows it into a PNG", defineRender);
