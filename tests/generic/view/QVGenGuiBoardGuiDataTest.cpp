/*
 * Checks the small XML file in which a board view keeps its zoom, position and cursor cell. A test
 * typically opens a puzzle, may put a prepared file at guiPath(), and then calls show(), whose
 * view reads that file; content written later would not reach that view. Closing notifications, a
 * reset or a clear make the view write, and the test compares the view, the model's selected cell
 * and the file on disk. The expected numbers belong to a 480 × 800 window, in which the 15 × 15
 * board measures 480 × 480 points at scale 1.
 */
#include "generic/view/QVGenGuiBoard.h"

#include "engine/base/FileUtils.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelPosition.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "tests/generic/view/QVGenGuiBoardTestSupport.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>

using board_view_testing::BoardViewTest;
using board_view_testing::SizedBoard;
using board_view_testing::TestBoard;
using engine::Point;
using testing_support::fixturePath;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::writeWholeFile;

namespace fs = std::filesystem;

namespace {

class QVGenGuiBoardGuiDataTest : public BoardViewTest {
protected:
    // Has to run before show(), because the view takes its state from the file while it is being
    // set up. The parent directories are created here since nothing guarantees that the puzzle's
    // folder exists before a view has written to it.
    void writeGui(const std::string& contents)
    {
        fs::create_directories(fs::path(guiPath()).parent_path());
        writeWholeFile(guiPath(), contents);
    }
    // The attribute as written in the file; "missing" when absent.
    std::string stored(const char* element, const char* attribute)
    {
        // The file is parsed anew on each call, so the answer reflects what is on disk now and not
        // what the view holds.
        pugi::xml_document document;
        if (!document.load_file(guiPath().c_str()))
            return "unreadable";
        // pugixml returns null handles for missing nodes, so the chain needs no checks: a missing
        // root or element ends in a null attribute too, and the result is "missing".
        pugi::xml_attribute found = document.child("gui").child(element).attribute(attribute);
        return found ? found.value() : "missing";
    }
    static std::string cursorCell(TestBoard* view)
    {
        // Maps the cursor's place in board points back to a cell. This is independent of the
        // model's selection, which selectedCell() reads, so comparing both shows that view and
        // model agree.
        QVGenModelPosition* cell = view->getCursorPositionAt(view->getCursor()->getPosition());
        return std::to_string(cell->getRow()) + "," + std::to_string(cell->getCol());
    }
    static std::string selectedCell(TestBoard* view)
    {
        QVGenModelPosition* cell = view->getModelBoard()->getSelectedCell();
        return std::to_string(cell->getRow()) + "," + std::to_string(cell->getCol());
    }
    void post(const char* name, engine::Ref* payload = nullptr)
    {
        // The tests look at the view and the file right after this call, so they rely on the
        // observers having finished by the time it returns.
        engine::NotificationCenter::shared().postNotification(name, payload);
    }
    // Every "gui.xml" anywhere under the writable path.
    int guiFilesWritten() const
    {
        // Searches the whole tree instead of one expected path, so a file written into a wrong
        // directory below the writable path is counted as well.
        int found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            found += entry.path().filename() == "gui.xml" ? 1 : 0;
        return found;
    }
};

// A 20-point margin stays free on both sides: 480 - 2 × 20 = 440 points for 480 board points,
// about 0.916667.
constexpr float fitZoom = 440 / 480.0f; // 15 × 15 board in a 480 × 800 window
// The position is the bottom-left corner with y pointing up, so the top margin is taken off the
// window height: 800 - 440 - 20 = 340.
const Point fitPosition(20, 340);

} // namespace

// --- First start and round trip ----------------------------------------------

TEST_F(QVGenGuiBoardGuiDataTest, FirstStartShowsTheDefaultViewAndWritesIt)
{
    open(15, 15);
    // Without this check a file left from earlier could satisfy the existence test after show().
    ASSERT_FALSE(fs::exists(guiPath()));
    TestBoard* view = show();
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom);
    EXPECT_POINT_NEAR(view->getPosition(), fitPosition);
    EXPECT_EQ(cursorCell(view), "7,7") << "the middle cell";
    EXPECT_EQ(selectedCell(view), "7,7");
    EXPECT_GE(view->snaps, 1);

    ASSERT_TRUE(fs::exists(guiPath()));
    // Numbers are stored with six significant digits: 440 / 480 = 0.91666… becomes 0.916667.
    EXPECT_EQ(stored("Scale", "value"), "0.916667");
    EXPECT_EQ(stored("Position", "x"), "20");
    EXPECT_EQ(stored("Position", "y"), "340");
    EXPECT_EQ(stored("Cursor", "row"), "7");
    EXPECT_EQ(stored("Cursor", "col"), "7");
    std::string text = readWholeFile(guiPath());
    // A search backwards from index 0 can only match at the very start, so this means "begins
    // with".
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << "the declaration line first";
    EXPECT_NE(text.find("\n\t<Scale"), std::string::npos) << "one tab per level";
}

TEST_F(QVGenGuiBoardGuiDataTest, WrittenStateComesBackInTheNextView)
{
    open(15, 15);
    TestBoard* first = show();
    // Zoom comes before pan because the pan limits depend on the scale. At 2.3456789 the board is
    // about 1126 points wide, so x may lie between about -666 and 20, and the values below are
    // stored as asked instead of being clamped.
    first->zoom(2.3456789f, Point());
    first->pan({-31.41593f, -12.34568f}, nullptr);
    first->getCursor()->setPosition(first->getCellCenterByPosition(QVGenModelPosition::create(10, 3)));
    post(NOTIFY_SYSTEM_APP_CLOSING);
    // Six significant digits again: 2.3456789 is written as 2.34568 and -31.41593 as -31.4159. The
    // tolerances for the second view allow for exactly this rounding.
    EXPECT_EQ(stored("Scale", "value"), "2.34568");
    EXPECT_EQ(stored("Position", "x"), "-31.4159");

    // A second view on the same puzzle; its scale and position have to come from the file, as a
    // view without one would start at the fit zoom.
    TestBoard* second = show();
    EXPECT_NEAR(second->getScale(), 2.3456789f, 1e-5);
    EXPECT_NEAR(second->getPosition().x, -31.41593f, 1e-4);
    EXPECT_NEAR(second->getPosition().y, -12.34568f, 1e-4);
    EXPECT_EQ(cursorCell(second), "10,3");
    EXPECT_EQ(selectedCell(second), "10,3");
    EXPECT_FALSE(second->getIsFitZoom());
}

TEST_F(QVGenGuiBoardGuiDataTest, StoredScaleEqualToTheLayersOwnIsKept)
{
    // A fresh layer has scale 1 and counts as fitted; a stored 1 must not be
    // mistaken for "keep the fit zoom".
    open(15, 15);
    writeGui("<gui><Scale value=\"1\"/><Position x=\"0\" y=\"0\"/><Cursor row=\"0\" col=\"0\"/></gui>");
    TestBoard* view = show();
    // If the stored 1 were taken for "nothing to change", the view would show the fit zoom of
    // 0.916667 here.
    EXPECT_FLOAT_EQ(view->getScale(), 1);
}

TEST_F(QVGenGuiBoardGuiDataTest, CursorWithoutACellTakesTheTableDefaultAndAResetTheMiddle)
{
    open(15, 15);
    writeGui(readWholeFile(fixturePath("view/gui-cursor-without-cell.xml")));
    TestBoard* view = show();
    // At 1.5 the board is 720 points high and fits between the margins of the 800-point window, so
    // y has one possible value: 800 - 720 - 20 = 60. The width does not fit, so x may stay at
    // -100, within -260 to 20.
    EXPECT_FLOAT_EQ(view->getScale(), 1.5f);
    EXPECT_EQ(view->getPosition(), (Point{-100, 60})) << "a 720-point board cannot go below 60";
    // Two defaults differ by a column: a file that lacks the cell gives 7,6, while a reset gives
    // the middle cell 7,7.
    EXPECT_EQ(cursorCell(view), "7,6");

    view->resetGuiDataAndSaveToXML();
    EXPECT_EQ(cursorCell(view), "7,7");
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom);
}

TEST_F(QVGenGuiBoardGuiDataTest, SolvedOrClearedPuzzleIgnoresStoredZoomButKeepsTheCursorCell)
{
    struct Row {
        const char* name;
        bool solved, cleared;
        float scale;
        Point position;
        bool cursorVisible;
    };
    // Solved, the scale is 12-point cells times the window factor 1.5, over 32-point cells: 18 /
    // 32 = 0.5625. The board is then 270 points wide, the side gaps are (480 - 270) / 2 = 105, and
    // the top gap is the same: 800 - 270 - 105 = 425.
    const Row rows[] = {
        {"playing", false, false, 2, {-200, -100}, true},
        {"solved: the minimum zoom", true, false, 0.5625f, {105, 425}, false},
        {"cleared: the fit zoom", false, true, fitZoom, fitPosition, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row opens its puzzle anew and writes the same file, so only the solved and cleared
        // flags can cause the differences between rows.
        open(15, 15, row.solved, row.cleared);
        writeGui(readWholeFile(fixturePath("view/gui-zoomed.xml")));
        TestBoard* view = show();
        EXPECT_FLOAT_EQ(view->getScale(), row.scale);
        EXPECT_POINT_NEAR(view->getPosition(), row.position);
        EXPECT_EQ(cursorCell(view), "3,7");
        EXPECT_EQ(view->getCursor()->isVisible(), row.cursorVisible);
    }
}

// --- Broken, hostile and odd files -------------------------------------------

TEST_F(QVGenGuiBoardGuiDataTest, BrokenOrHostileFilesGiveADefinedView)
{
    // 8000 opening and closing tags make 8000 × 7 = 56000 bytes. That is below the 64 KiB limit,
    // so the text gets past the size check and really exercises the parser's handling of depth.
    std::string nested;
    for (int i = 0; i < 8000; ++i)
        nested += "<a>";
    for (int i = 0; i < 8000; ++i)
        nested += "</a>";
    struct Row {
        const char* name;
        std::string contents;
        float scale;
        Point position;
        const char* cursor;
        const char* log;  // a line that must be logged, or null for none
        bool reset;       // the default view, written anew
    };
    // Rows that end in the minimum zoom share one position: 480 × 0.796875 = 382.5 points leave
    // 97.5, the side gap is truncated to 48, the left side gets the remaining 49.5, and y is 800 -
    // 382.5 - 48 = 369.5. In the row with an infinite position, y stops at 800 - 960 - 20 = -180
    // and the NaN x becomes the margin, 20.
    const Row rows[] = {
        // Unreadable: the default view and a new file.
        {"not XML", "<<<not xml", fitZoom, fitPosition, "7,7", "load error", true},
        {"empty", "", fitZoom, fitPosition, "7,7", "load error", true},
        {"declaration only", "<?xml version=\"1.0\"?>", fitZoom, fitPosition, "7,7", "load error", true},
        {"too large", "<gui>" + std::string(70000, ' ') + "</gui>", fitZoom, fitPosition, "7,7", "larger than 64 KiB",
         true},
        // Readable with odd content: defaults and clamps; the file stays.
        {"deeply nested, no known element", nested, fitZoom, fitPosition, "7,6", nullptr, false},
        {"root of another name", "<view><Scale value=\"2\"/><Position x=\"-200\" y=\"-100\"/></view>", 2,
         {-200, -100}, "7,6", nullptr, false},
        // At the maximum zoom only the bottom-left corner is in the window,
        // and the cursor stays inside the window: its cell is stored there.
        {"scale 100: the maximum", "<gui><Scale value=\"100\"/><Cursor row=\"14\" col=\"0\"/></gui>", 3.6f, {0, 0},
         "14,0", nullptr, false},
        {"scale beyond a float", "<gui><Scale value=\"1e40\"/><Cursor row=\"14\" col=\"0\"/></gui>", 3.6f, {0, 0},
         "14,0", nullptr, false},
        {"scale below minus a float", "<gui><Scale value=\"-1e40\"/></gui>", 0.796875f, {49.5f, 369.5f}, "7,6",
         nullptr, false},
        {"unparsable scale: 0, then the minimum", "<gui><Scale value=\"abc\"/></gui>", 0.796875f, {49.5f, 369.5f},
         "7,6", nullptr, false},
        {"NaN scale", "<gui><Scale value=\"nan\"/></gui>", 0.796875f, {49.5f, 369.5f}, "7,6", nullptr, false},
        {"NaN and infinite position",
         "<gui><Scale value=\"2\"/><Position x=\"nan\" y=\"-inf\"/><Cursor row=\"1\" col=\"2\"/></gui>", 2,
         {20, -180}, "1,2", nullptr, false},
        {"cursor cell at the integer limits", "<gui><Cursor row=\"2147483647\" col=\"-2147483648\"/></gui>", fitZoom,
         fitPosition, "14,0", "off the 15x15 board", false},
        {"cursor cell beyond 32 bits", "<gui><Cursor row=\"99999999999999\" col=\"7\"/></gui>", fitZoom,
         fitPosition, "14,7", "off the 15x15 board", false},
        {"cursor cell just outside", "<gui><Cursor row=\"-1\" col=\"15\"/></gui>", fitZoom, fitPosition, "0,14",
         "off the 15x15 board", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open(15, 15);
        writeGui(row.contents);
        // Capturing starts after open() and writeGui(), so the check for an empty log concerns
        // show() alone.
        LogCapture log;
        TestBoard* view = show();
        EXPECT_FLOAT_EQ(view->getScale(), row.scale);
        EXPECT_POINT_NEAR(view->getPosition(), row.position);
        EXPECT_EQ(cursorCell(view), row.cursor);
        // A clamped cell has to reach the model too, or the cursor would stand on one cell while
        // another one is selected.
        EXPECT_EQ(selectedCell(view), row.cursor);
        if (row.log) {
            EXPECT_TRUE(board_view_testing::loggedPart(log, row.log));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        if (row.reset) {
            // The new file holds the default view; the content that could not be read is gone.
            EXPECT_EQ(stored("Scale", "value"), "0.916667");
        } else {
            // A readable file is left byte for byte as it was, even when its values were clamped:
            // loading alone does not write it back.
            EXPECT_EQ(readWholeFile(guiPath()), row.contents);
        }
    }
}

// --- When the file is written ------------------------------------------------

TEST_F(QVGenGuiBoardGuiDataTest, ClosingWritesTheStateUnlessTheBoardIsCleared)
{
    SizedBoard* board = open(15, 15);
    TestBoard* view = show();
    view->zoom(2, Point());
    // show() has already written a file. With that one removed, a file that exists later proves a
    // new write.
    fs::remove(guiPath());

    // The flag is set directly, without the model's notification, so the view is not reset and
    // still has scale 2. Only the closing handlers are tested here.
    board->cleared = true;
    post(NOTIFY_SYSTEM_APP_CLOSING);
    post(NOTIFY_SYSTEM_PUZZLE_CLOSING);
    EXPECT_FALSE(fs::exists(guiPath())) << "the reset written at clearing stays";

    board->cleared = false;
    post(NOTIFY_SYSTEM_PUZZLE_CLOSING);
    EXPECT_EQ(stored("Scale", "value"), "2");
    // A different scale for the second notification shows that it writes by itself; with 2 again,
    // the file from the line before would pass.
    view->zoom(3, Point());
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(stored("Scale", "value"), "3");
}

TEST_F(QVGenGuiBoardGuiDataTest, ClearingTheBoardResetsTheViewAndWritesIt)
{
    SizedBoard* board = open(15, 15);
    TestBoard* view = show();
    view->zoom(2, Point());
    view->getCursor()->setPosition(view->getCellCenterByPosition(QVGenModelPosition::create(1, 1)));
    // Setting up the view may already have counted snaps, so the check after clearing is made
    // against this number.
    int snaps = view->snaps;

    // Other model notifications leave the view alone.
    post(NOTIFY_CELL_CHANGED, QVGenModelUpdateNotification::create(NOTIFY_CELL_CHANGED, board));
    // The notification carries the real board as its payload, so the view could act on it; scale 2
    // shows that it did not.
    EXPECT_FLOAT_EQ(view->getScale(), 2);

    view->clear(); // the model posts "modelboard_cleared"
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom);
    EXPECT_EQ(cursorCell(view), "7,7");
    EXPECT_EQ(view->snaps, snaps + 1);
    EXPECT_EQ(stored("Scale", "value"), "0.916667");
    EXPECT_EQ(stored("Cursor", "row"), "7");
}

// --- Where the file may be ---------------------------------------------------

TEST_F(QVGenGuiBoardGuiDataTest, AnUnsafeIdentifierMeansNoFileOperation)
{
    std::string good = readWholeFile(fixturePath("format/good-3x3.xml"));
    std::string evil = good;
    const std::string serial = "<serialNumber>0007</serialNumber>";
    // The serial number ends up in the puzzle identifier, and the identifier names the directory
    // of the view state. If the fixture lacked this element, find() would return npos and
    // replace() would throw, so the test cannot go on with an unchanged file.
    evil.replace(evil.find(serial), serial.size(), "<serialNumber>/../../../x</serialNumber>");
    std::string puzzleFile = dir.path() + "evil.xml";
    writeWholeFile(puzzleFile, evil);

    open(15, 15, false, false, puzzleFile);
    // Makes sure the odd serial number survived loading; otherwise the rest would test an ordinary
    // identifier.
    ASSERT_EQ(QVGenPuzzle::mainPuzzle()->getPuzzleId()->str(), "abcx/../../../x");
    // One capture covers both the creation of the view and the closing notification, which the
    // count of lines at the end needs.
    LogCapture log;
    TestBoard* view = show();
    EXPECT_TRUE(view->getGuiDataPath().empty());
    EXPECT_TRUE(board_view_testing::loggedPart(log, "unsafe puzzle identifier"));
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(guiFilesWritten(), 0);
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom) << "the default view all the same";
    int unsafeLines = 0;
    for (const auto& line : log.lines())
        unsafeLines += line.message.find("unsafe puzzle identifier") != std::string::npos ? 1 : 0;
    // The closing notification finds an empty path and skips the write without logging it a second
    // time.
    EXPECT_EQ(unsafeLines, 1) << "said once, when the view was created";
}

TEST_F(QVGenGuiBoardGuiDataTest, TheViewWritesForItsOwnPuzzleAfterAnotherBecameTheMainOne)
{
    open(15, 15);
    TestBoard* view = show();
    view->zoom(2, Point());

    std::string other = readWholeFile(fixturePath("format/good-3x3.xml"));
    const std::string serial = "<serialNumber>0007</serialNumber>";
    other.replace(other.find(serial), serial.size(), "<serialNumber>0008</serialNumber>");
    std::string otherFile = dir.path() + "other.xml";
    writeWholeFile(otherFile, other);
    // Replaces the main puzzle while the first view still exists. A view that looked up the main
    // puzzle at the time of writing would now write to the directory of abcx0008.
    open(15, 15, false, false, otherFile);
    ASSERT_EQ(QVGenPuzzle::mainPuzzle()->getPuzzleId()->str(), "abcx0008");

    post(NOTIFY_SYSTEM_PUZZLE_CLOSING);
    // guiPath() still names the first puzzle's file, and 2 is the scale set before the switch, so
    // the closing notification wrote there.
    EXPECT_EQ(stored("Scale", "value"), "2");
    EXPECT_FALSE(fs::exists(dir.path() + "dapplo/puzzles/abcx00/abcx0008/gui.xml"));
}

TEST_F(QVGenGuiBoardGuiDataTest, AViewWithoutAPuzzleWritesNothing)
{
    // There is no open() here, hence no main puzzle and no identifier from which to build a path.
    TestBoard* view = show();
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_TRUE(view->getGuiDataPath().empty());
    EXPECT_EQ(guiFilesWritten(), 0);
}

TEST_F(QVGenGuiBoardGuiDataTest, AFailedWriteIsLoggedAndLeavesNoFile)
{
    open(15, 15);
    // A plain file where the puzzle's directory should be.
    std::string puzzleDir = fs::path(guiPath()).parent_path().string();
    // Creates the levels above the puzzle's directory only; its own name has to stay free for the
    // plain file that blocks it.
    fs::create_directories(fs::path(puzzleDir).parent_path());
    writeWholeFile(puzzleDir, "in the way");
    LogCapture log;
    // The write that fails is the one a first start makes by itself, so no notification is needed.
    show();
    EXPECT_TRUE(board_view_testing::loggedPart(log, "write error"));
    EXPECT_EQ(guiFilesWritten(), 0);
}

// --- Links out of the data directory -------------------------------------------

TEST_F(QVGenGuiBoardGuiDataTest, AViewStateLinkedToAFileElsewhereIsNotReadAndTheWriteReplacesTheLink)
{
    testing_support::TempDataDir outside;
    // Scale, position and cursor all differ from the default view, so reading through the link
    // would show in the checks below.
    const std::string elsewhere = "<gui><Scale value=\"3\"/><Position x=\"-500\" y=\"9\"/><Cursor row=\"1\" col=\"1\"/></gui>";
    writeWholeFile(outside.path() + "gui.xml", elsewhere);
    // `outside` made itself the writable path; the view's is `dir`.
    engine::FileUtils::shared().setWritablePath(dir.path());
    open(15, 15);
    fs::create_directories(puzzleDir());
    fs::create_symlink(outside.path() + "gui.xml", guiPath());
    LogCapture log;
    TestBoard* view = show();
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenGuiBoard::loadGuiDataFromXML -> data file " + guiPath() +
                                                          " load error. a symbolic link leads out of the data "
                                                          "directory"));
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom);
    // The path now holds a regular file with the default state, and the linked file keeps its
    // content, so the write replaced the link instead of following it.
    EXPECT_FALSE(fs::is_symlink(guiPath()));
    EXPECT_EQ(stored("Cursor", "row"), "7");
    EXPECT_EQ(readWholeFile(outside.path() + "gui.xml"), elsewhere);
}

TEST_F(QVGenGuiBoardGuiDataTest, APuzzleDirectoryLinkedElsewhereHasNoViewStateToReadOrWrite)
{
    testing_support::TempDataDir outside;
    const std::string elsewhere = "<gui><Scale value=\"3\"/></gui>";
    writeWholeFile(outside.path() + "gui.xml", elsewhere);
    // `outside` made itself the writable path; the view's is `dir`.
    engine::FileUtils::shared().setWritablePath(dir.path());
    open(15, 15);
    // Only the parent is created, because the link itself has to take the name of the puzzle's
    // directory.
    fs::create_directories(fs::path(puzzleDir()).parent_path());
    fs::create_directory_symlink(outside.path(), puzzleDir());
    LogCapture log;
    TestBoard* view = show();
    EXPECT_FLOAT_EQ(view->getScale(), fitZoom);
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenGuiBoard::loadGuiDataFromXML -> data file " + guiPath() +
                                                          " load error. a symbolic link leads out of the data "
                                                          "directory"));
    // Unlike a link at the file itself, a linked directory cannot be replaced by writing the file,
    // so the save is refused and logged as well.
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenGuiBoard::saveGuiDataToXML -> data file " + guiPath() +
                                                          " write error: a symbolic link leads out of the data "
                                                          "directory"));
    EXPECT_EQ(readWholeFile(outside.path() + "gui.xml"), elsewhere);
}
