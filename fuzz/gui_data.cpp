// Feeds arbitrary bytes to the view-state reader as a puzzle's "gui.xml",
// under boards of several shapes and states (among them the empty board of a
// puzzle whose file is missing, and a solved one). Whatever the file says,
// the view must end with a finite scale inside its zoom limits and a finite
// position and cursor, and the file it writes back must parse and hold the
// three elements.
#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzTempDir.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/view/QVGenGuiBoard.h"
#include "generic/view/QVGenGuiCursor.h"
#include "host/HostBridge.h"
#include "host/inprocess/InProcessBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <pugixml.hpp>

namespace {

// One board to try. The two flags are answers the board gives outright; they are not worked out
// from its cells.
struct Shape {
    int rows, cols;
    bool solved, cleared;
};

// 225 cells, a single row of 40, 24 cells that claim to be solved, and no cells at all.
constexpr Shape shapes[] = {{15, 15, false, false}, {1, 40, false, false}, {6, 4, true, false}, {0, 0, false, false}};

// rows × cols undecided cells, whatever the (absent) puzzle file says.
class ShapedBoard : public QVGenModelBoard {
public:
    explicit ShapedBoard(Shape shape) : shape_(shape) {}
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override
    {
        // The base class sets itself up first; the loop then appends to the value lists it holds.
        QVGenModelBoard::init(data, save);
        // Cells are numbered row by row: on the 6 by 4 board, cell 13 is row 3, column 1. With 0
        // by 0 the body never runs, so the division by cols never meets a zero.
        for (int k = 0; k < shape_.rows * shape_.cols; ++k) {
            solutionValues_->addObject(engine::Integer::create(1));
            currentValues_->addObject(engine::Integer::create(-1));
            initialValues_->addObject(engine::Integer::create(-1));
            setCellIndex(k, k / shape_.cols, k % shape_.cols);
        }
        // Counts over the cells, so it has to follow the loop that adds them.
        calculateSolvedCellsCount();
        return true;
    }
    // Taken from the shape, so the 6 by 4 board says it is solved although every current value is
    // -1 and every solution value is 1.
    bool getIsSolved() const override { return shape_.solved; }
    bool getIsCleared() const override { return shape_.cleared; }

private:
    Shape shape_;
};

class ShapedFactory : public QVGenPuzzleFactory {
public:
    QVGenModelBoard* createModelBoard() override { return engine::autoreleased(new ShapedBoard(shape)); }
    QVGenFormatPuzzle* createFormatPuzzle() override { return QVGenFormatPuzzle::create(); }
    QVGenFormatSave* createFormatSave() override { return QVGenFormatSave::create(); }
    // Read each time a board is made, so it must be set before the puzzle is loaded; a change
    // afterwards does not reach a board already built.
    Shape shape{};
};

// Cells of 32 points, gestures refused.
class FuzzView : public QVGenGuiBoard {
public:
    static FuzzView* create()
    {
        // The pool owns the view before init runs, so a failed init can return null without
        // deleting anything.
        auto* view = engine::autoreleased(new FuzzView);
        return view->init() ? view : nullptr;
    }
    int getCellSize() const override { return 32; }
    bool handleBeginGesture(engine::Point) override { return false; }
    bool handleDragGesture(engine::Point) override { return false; }
    bool handlePressGesture(engine::Point) override { return false; }
    bool handleTapGesture(engine::Point) override { return false; }
    bool handleEndGesture(engine::Point) override { return false; }
};

bool finite(engine::Point point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Only the header counts: it names the puzzle "fuzzx0001", whose directory
// holds the view state. The board comes from the factory.
constexpr const char* puzzleFile = "<puzzle><header><serialNumber>0001</serialNumber>"
                                   "<code family=\"fuzz\" variant=\"x\"/></header></puzzle>";

// The path is fixed at the first call, so that call must come after setUp has set the writable
// path.
const std::string& puzzlePath()
{
    static const std::string path = engine::FileUtils::shared().getWritablePath() + "caf.xml";
    return path;
}

ShapedFactory& setUp()
{
    // Runs once, on the first input; later inputs reuse the same backend, puzzle file and factory.
    static ShapedFactory* factory = [] {
        silenceHostLog();
        // Static because the host is given its address and goes on using it after this lambda has
        // returned.
        static host::InProcessBackend backend;
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                               [](const host::HostArguments&) { return host::HostValue(std::string("dapplo")); });
        backend.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                               [](const host::HostArguments&) { return host::HostValue(false); });
        backend.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                               [](const host::HostArguments&) { return host::HostValue(2.0f); });
        host::setBackend(&backend);
        engine::FileUtils::shared().setWritablePath(fuzzTemporaryDirectory("gui"));
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // a puzzle is loaded from it.
        std::ofstream(puzzlePath(), std::ios::binary) << puzzleFile;
        engine::Director::shared().setFrameSize({480, 800});
        auto* madeFactory = new ShapedFactory;
        // The static pointer and the shared factory both refer to this object for the whole run,
        // beyond the pool of any one input.
        madeFactory->markProcessLifetime();
        QVGenPuzzleFactory::setSharedFactory(madeFactory);
        return madeFactory;
    }();
    return *factory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShapedFactory& factory = setUp();
    // One pool spans all four shapes. It is declared before the loop and so is emptied on return,
    // after the main puzzle has been released.
    engine::AutoreleasePool pool;
    for (const Shape& shape : shapes) {
        factory.shape = shape;
        engine::Dictionary* params = engine::Dictionary::create();
        params->setObject(engine::String::create("fuzzx0001"), PUZZLE_PARAM_CAF_ID);
        params->setObject(engine::String::create(puzzlePath()), PUZZLE_PARAM_CAF_XML);
        QVGenPuzzle::loadPuzzle(params);
        FuzzView* view = FuzzView::create();
        if (!view || view->getGuiDataPath().empty())
            std::abort();
        const std::string& path = view->getGuiDataPath();
        // An output stream does not create missing directories, so without this the input could
        // not be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        {
            // Truncating drops what the previous shape's save left at this path. The inner scope
            // closes the file before the view reads it.
            std::ofstream input(path, std::ios::binary | std::ios::trunc);
            input.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        // The cursor is attached before loading, so that the file's cursor position has something
        // to act on and can be checked below.
        QVGenGuiCursor* cursor = QVGenGuiCursor::create();
        view->addChild(cursor, 1);
        view->setCursor(cursor);

        view->loadGuiDataFromXML();
        // The finite test is needed beside the limits: a NaN compares false with both of them and
        // would pass.
        float scale = view->getScale();
        // A thousandth of slack: the limits are recomputed here in float.
        if (!std::isfinite(scale) || scale < view->getMinZoom() * 0.999f || scale > view->getMaxZoom() * 1.001f)
            std::abort();
        if (!finite(view->getPosition()) || !finite(cursor->getPosition()))
            std::abort();

        // Goes to the same path and replaces the input, so what is read next is the view's own
        // output.
        view->saveGuiDataToXML();
        std::ifstream written(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        pugi::xml_document document;
        // Text that does not parse gives an empty node, whose children are empty too, so the one
        // check below covers both a broken file and a missing element.
        pugi::xml_node root = document.load_string(text.c_str()) ? document.child("gui") : pugi::xml_node();
        if (!root.child("Scale") || !root.child("Position") || !root.child("Cursor"))
            std::abort();
    }
    QVGenPuzzle::releaseMainPuzzle();
    return 0;
}
