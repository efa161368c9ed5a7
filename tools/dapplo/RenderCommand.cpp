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
#include "app/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploGuiBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "tools/dapplo/ApplicationTeardown.h"
#include "tools/dapplo/AssistantLoop.h"
#include "tools/dapplo/Command.h"
#include "tools/dapplo/CommandLine.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/Json.h"
#include "tools/dapplo/PuzzleInstall.h"
#include "tools/dapplo/SceneRender.h"

#include <charconv>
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

const char* const usage =
    "usage: dapplo render [--data-dir DIR] [--family NAME] [--save SAVE] [--size WxH] [--solution] [--hint]\n"
    "                     [--errors] --out FILE.png PUZZLE_FILE\n";

const char* const details =
    "\nDraws the puzzle as the phone shows it, with the board as SAVE leaves it, into FILE.png and prints\n"
    "one JSON line {\"render\": FILE.png, \"width\": W, \"height\": H, ...}.\n"
    "  --size WxH    the surface in pixels, 16 to 4096 a side (default 1080x1920)\n"
    "  --solution    the solved picture (the board solved by the model)\n"
    "  --hint        the assistant's next move shown on the board; the line gets \"hint\", the move as\n"
    "                `dapplo hint` prints it ({\"category\": -1} when there is none)\n"
    "  --errors      the wrong cells marked as the check does; the line gets \"errors\", their count\n"
    "  --data-dir    where the render's own data directory is made (default the system's temporary\n"
    "                directory); it is removed afterwards and nothing else in DIR is read or written\n"
    "The precision cursor is not drawn. Exit status 0 when the picture is written, 2 for bad\n"
    "arguments, 1 otherwise: a puzzle or save that cannot be read, or a puzzle the core cannot open\n"
    "(a broken puzzle file), draws nothing; the reason is on standard error.\n";

// "WxH" with both sides from minSide to maxSide.
bool parseSize(const std::string& text, int& width, int& height)
{
    std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto side = [](const char* first, const char* last, int& value) {
        auto [end, error] = std::from_chars(first, last, value);
        return first != last && error == std::errc() && end == last && value >= minSide && value <= maxSide;
    };
    const char* begin = text.data();
    return side(begin, begin + x, width) && side(begin + x + 1, begin + text.size(), height);
}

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

// The application the surface entry point builds (controller, change
// notifier, scenes, the shared factory) and the settings read are taken
// down again when this goes away, before the desktop host drains its pool,
// so the command leaves no object and no state behind, on every path.
class SurfaceSession {
public:
    SurfaceSession() = default;
    ~SurfaceSession()
    {
        takeDownApplication();
        engine::Settings::shared().reset();
    }
    SurfaceSession(const SurfaceSession&) = delete;
    SurfaceSession& operator=(const SurfaceSession&) = delete;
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

int fail(const std::string& message)
{
    std::fprintf(stderr, "dapplo render: %s\n", message.c_str());
    return 1;
}

struct RenderRequest {
    std::string file;
    std::string out;
    int width = defaultWidth;
    int height = defaultHeight;
    bool solution = false;
    bool hint = false;
    bool errors = false;
};

int render(const RenderRequest& request, HostOptions options)
{
    ScratchDataDir scratch(options.dataDir);
    if (scratch.path().empty())
        return fail("cannot make a data directory of its own" +
                    (options.dataDir.empty() ? std::string() : " in " + options.dataDir));
    options.dataDir = scratch.path();
    DesktopHost desktop(options);
    SurfaceSession session;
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
    auto* view = dynamic_cast<QVDapploGuiBoard*>(getRunningSceneBoardView());
    if (!puzzle || !puzzle->getIsPuzzleRead() || !dynamic_cast<QVDapploModelBoard*>(puzzle->getBoard()) || !view)
        return fail(request.file + " is not a readable Dapplo puzzle, nothing drawn");

    json::Object line;
    line.string("render", request.out);
    line.integer("width", request.width);
    line.integer("height", request.height);
    if (request.solution)
        nativeSolve();
    if (request.hint) {
        // As the host asks: the category first, which keeps the move as the
        // model's current hint, then the action that shows it.
        if (nativeGetNextMoveHintCategory() >= 0)
            nativeShowAssistant();
        auto* board = dynamic_cast<QVDapploModelBoard*>(puzzle->getBoard());
        line.raw("hint", assistant_loop::moveJson(board ? board->getCurrentMoveHintData() : nullptr));
    }
    if (request.errors) {
        nativeShowErrors();
        line.integer("errors", nativeGetErrorsCount());
    }
    stepFrames(clock, settleFrames);

    SceneRenderResult rendered = renderRunningScene(request.out, maxSide);
    if (!rendered)
        return fail(rendered.error);
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
    return 0;
}

int runRender(int argc, char** argv)
{
    HostOptions options;
    RenderRequest request;
    std::string size;
    bool help = false;
    CommandLine commandLine;
    options.addTo(commandLine);
    commandLine.value("--size", &size)
        .value("--out", &request.out)
        .flag("--solution", &request.solution)
        .flag("--hint", &request.hint)
        .flag("--errors", &request.errors)
        .flag("--help", &help);
    bool parsed = commandLine.parse(argc, argv);
    if (parsed && help) {
        std::printf("%s%s", usage, details);
        return 0;
    }
    std::string error = !parsed                                  ? commandLine.error()
                        : commandLine.positional().size() != 1   ? "give one puzzle file"
                        : request.out.empty()                    ? "--out FILE.png is needed"
                        : !size.empty() && !parseSize(size, request.width, request.height)
                            ? "--size wants WxH, " + std::to_string(minSide) + " to " + std::to_string(maxSide) +
                                  " pixels a side"
                            : std::string();
    if (!error.empty()) {
        std::fprintf(stderr, "dapplo render: %s\n%s", error.c_str(), usage);
        return 2;
    }
    request.file = commandLine.positional()[0];
    return render(request, options);
}

} // namespace

DAPPLO_COMMAND(render,
               "render [options] [--save SAVE] [--size WxH] [--solution] [--hint] [--errors] --out FILE.png "
               "PUZZLE_FILE : draw the puzzle as the phone shows it into a PNG (render --help: the options)",
               runRender);
