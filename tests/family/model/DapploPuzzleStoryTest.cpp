// Stories of a player's progress through the whole core: the puzzle document
// opens the puzzle through the Dapplo factory, the board is played, the
// application goes to the background, and the puzzle is opened again.
#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/model/QVDapploModelBoard.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/family/model/DapploBoardMaking.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <pugixml.hpp>
#include <string>

using dapplo_boards::currentRows;
using Rows = std::vector<std::string>;
using testing_support::LogCapture;
using testing_support::TempDataDir;
using testing_support::fixturePath;
using testing_support::installDapploHost;
using testing_support::loadPuzzleDocument;
using testing_support::readWholeFile;
using testing_support::removeDapploHost;
using testing_support::writeWholeFile;

namespace {

// Gives each story its own data directory with a fresh copy of the 3 by 3 puzzle. A story runs in
// rounds: open() loads the puzzle and its save, tap() plays, goToBackground() writes the progress,
// and releasing the main puzzle makes the next open() start from the files alone. Cells are
// numbered row by row, so 4 is the centre and 8 the last corner.
class DapploPuzzleStoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        installDapploHost(backend);
        QVDapploPuzzleFactory::initSharedFactory();
        // Where the controller would put the puzzle: the data directory of
        // its identifier.
        directory = dataDir.path() + "dapplo/puzzles/dapplot02/dapplot0201";
        // The directory has to exist before the puzzle file is copied in, and the save and the
        // queue land next to it later.
        std::filesystem::create_directories(directory);
        writeWholeFile(directory + "/caf.xml", readWholeFile(fixturePath("model/story-3x3.xml")));
    }
    void TearDown() override
    {
        removeDapploHost();
    }

    // Replaces the puzzle member, so board pointers from an earlier open() must not be used once
    // that puzzle is released. The result is null if the loaded board is not a Dapplo board.
    QVDapploModelBoard* open()
    {
        puzzle = loadPuzzleDocument(directory + "/caf.xml", directory + "/save.xml", "dapplot0201");
        return dynamic_cast<QVDapploModelBoard*>(puzzle->getBoard());
    }
    // What the controller does when the application goes to the background.
    void goToBackground()
    {
        // The play time is paused before the notice goes out, so the clock no longer counts when
        // the closing is handled.
        puzzle->setPlayTimePaused(true);
        engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    }
    // A tap: one cell changed inside its own history group.
    static void tap(QVDapploModelBoard* board, int cell, int value)
    {
        // The group makes the change a single undo step; its start and end go into the history
        // along with the cell change.
        board->startHistoryGroup();
        board->setCellCurrent(cell, value, true, nullptr);
        board->endHistoryGroup();
    }
    std::string queuePath() const { return directory + "/queue.xml"; }

    // Declared first, so the pool exists before the other members and is destroyed after them.
    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
    TempDataDir dataDir;
    engine::ManualClock clock;
    std::string directory;
    QVGenPuzzle* puzzle = nullptr;
};

TEST_F(DapploPuzzleStoryTest, ProgressUndoAndRedoSurviveAReopening)
{
    QVDapploModelBoard* board = open();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getCellsCount(), 9);
    EXPECT_EQ(board->getHistory()->getPath(), queuePath());

    tap(board, 4, 1);
    tap(board, 2, 0);
    board->autoCompleteHints();
    tap(board, 8, 1);
    // Takes back cell 8 but leaves it open to redo, so the queue is saved with its position in the
    // middle: steps on both sides must survive.
    board->undo(false);
    clock.advance(42);
    goToBackground();
    Rows played = currentRows(board);
    // Cells 4 and 2 come from the taps; 0, 1 and 3 were filled in by the auto-completion.
    EXPECT_EQ(played, (Rows{"1 1 0", "1 1 -1", "-1 -1 -1"}));

    // Without this release the story would go on with the board in memory and prove nothing about
    // the files.
    QVGenPuzzle::releaseMainPuzzle();
    board = open();
    EXPECT_EQ(currentRows(board), played);
    EXPECT_EQ(puzzle->getPlayTime(), 42);
    EXPECT_TRUE(board->hasUndo());
    EXPECT_TRUE(board->hasRedo());

    board->redo();
    EXPECT_EQ(board->getCellCurrent(8), 1);
    // The first undo takes back the redone cell 8, the second the whole auto-completion: cells 0,
    // 1 and 3 return to -1 together, and the two taps stay.
    board->undo(false);
    board->undo(false);
    // The auto-completion comes back as one step.
    EXPECT_EQ(currentRows(board), (Rows{"-1 -1 0", "-1 1 -1", "-1 -1 -1"}));
}

TEST_F(DapploPuzzleStoryTest, AnUntouchedPuzzleSavesNoCellsAndAPlayedOneKeepsThem)
{
    std::string savePath = directory + "/save.xml";
    // Opened and closed without a move: the board is cleared.
    open();
    // These five seconds must not reach the save: the total checked below stays 0 for a puzzle
    // without a move.
    clock.advance(5);
    goToBackground();
    QVGenPuzzle::releaseMainPuzzle();
    {
        pugi::xml_document saved;
        ASSERT_TRUE(saved.load_file(savePath.c_str()));
        pugi::xml_node data = saved.document_element().child("data");
        EXPECT_TRUE(data.child("empty"));
        EXPECT_FALSE(data.child("solution"));
        EXPECT_EQ(saved.document_element().child("header").child("time").attribute("total").as_int(), 0);
    }
    // Played, then opened and closed again without a move: the cells stay.
    tap(open(), 4, 1);
    goToBackground();
    QVGenPuzzle::releaseMainPuzzle();
    // This round makes no move either, but the board already holds a cell from the save, so
    // closing it must not write the empty form.
    open();
    goToBackground();
    QVGenPuzzle::releaseMainPuzzle();
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(savePath.c_str()));
    pugi::xml_node data = saved.document_element().child("data");
    EXPECT_FALSE(data.child("empty"));
    // The solution element has one child per board row, hence 3. If it were missing, pugixml would
    // give an empty range and the count would be 0.
    EXPECT_EQ(std::distance(data.child("solution").begin(), data.child("solution").end()), 3);
    EXPECT_EQ(currentRows(open()), (Rows{"-1 -1 -1", "-1 1 -1", "-1 -1 -1"}));
}

TEST_F(DapploPuzzleStoryTest, AnUnchangedQueueIsNotWrittenAgain)
{
    QVDapploModelBoard* board = open();
    goToBackground();
    // With no move made there is nothing to store, so the first closing creates no queue file at
    // all.
    EXPECT_FALSE(std::filesystem::exists(queuePath()));
    tap(board, 0, 1);
    goToBackground();
    ASSERT_TRUE(std::filesystem::exists(queuePath()));
    // A marker in the file shows whether it is written again.
    writeWholeFile(queuePath(), "untouched");
    // No move was made since the last closing, so the queue must be left alone; a rewrite would
    // replace the marker with XML.
    goToBackground();
    EXPECT_EQ(readWholeFile(queuePath()), "untouched");
}

TEST_F(DapploPuzzleStoryTest, SolvingThePuzzleLeavesAnEmptyQueue)
{
    QVDapploModelBoard* board = open();
    // The tap and its undo leave a step to redo, so the history is not empty when solve() has to
    // clear it.
    tap(board, 8, 1);
    board->undo(false);
    board->solve();
    goToBackground();
    QVGenPuzzle::releaseMainPuzzle();
    board = open();
    EXPECT_TRUE(board->getIsSolved());
    EXPECT_FALSE(board->hasUndo());
    EXPECT_FALSE(board->hasRedo());
    // The file is read directly because a board that opens solved offers no undo even beside a
    // filled queue, as the next story shows.
    EXPECT_EQ(QVGenModelHistory::createWithPath(queuePath())->getLength(), 0);
}

TEST_F(DapploPuzzleStoryTest, APuzzleThatOpensSolvedHasNothingToUndo)
{
    QVDapploModelBoard* board = open();
    tap(board, 8, 1);
    goToBackground();
    QVGenPuzzle::releaseMainPuzzle();
    // The save says solved, the queue next to it still holds a move.
    std::string save = readWholeFile(directory + "/save.xml");
    std::string unsolved = "solved=\"false\"";
    // The replacement below needs a valid position; a failed find would give npos and make replace
    // throw.
    ASSERT_NE(save.find(unsolved), std::string::npos);
    writeWholeFile(directory + "/save.xml", save.replace(save.find(unsolved), unsolved.size(), "solved=\"true\""));
    // One tap accounts for three entries: group start, cell change and group end. The check proves
    // that there was a history for the board to refuse.
    ASSERT_EQ(QVGenModelHistory::createWithPath(queuePath())->getLength(), 3);

    board = open();
    EXPECT_TRUE(board->getIsSolved());
    EXPECT_FALSE(board->hasUndo());
    EXPECT_FALSE(board->hasRedo());
}

TEST_F(DapploPuzzleStoryTest, AnUnreadablePuzzleFileLeavesTheHistoryAsItWas)
{
    std::string good = readWholeFile(directory + "/caf.xml");
    std::string unreadable = good;
    // The header still reads (the puzzle still has its identifier and its
    // queue file), the data record fails its palette check.
    std::string palette = "<palette size=\"2\">";
    ASSERT_NE(unreadable.find(palette), std::string::npos);
    // Only the declared size changes from 2 to 3, so it no longer matches the palette and the
    // record is refused while the XML stays well formed.
    unreadable.replace(unreadable.find(palette), palette.size(), "<palette size=\"3\">");
    struct Row {
        const char* name;
        std::string caf;
    } rows[] = {
        {"a puzzle record that fails", unreadable},
        {"a file that does not parse", "<puzzle><header>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeWholeFile(directory + "/caf.xml", good);
        // Queue and save of the previous row are removed, so that both rows start from an unplayed
        // board.
        std::filesystem::remove(queuePath());
        std::filesystem::remove(directory + "/save.xml");

        QVDapploModelBoard* board = open();
        tap(board, 4, 1);
        tap(board, 2, 0);
        // Leaves one step to undo, cell 4, and one to redo, cell 2, so the comparison covers both
        // directions of the history.
        board->undo(false);
        goToBackground();
        QVGenPuzzle::releaseMainPuzzle();
        std::string queue = readWholeFile(queuePath());
        std::string save = readWholeFile(directory + "/save.xml");

        writeWholeFile(directory + "/caf.xml", row.caf);
        board = open();
        // A failed load still yields a board, though one without cells; the calls below must work
        // on it.
        EXPECT_EQ(board->getCellsCount(), 0);
        EXPECT_FALSE(board->hasUndo());
        EXPECT_FALSE(board->hasRedo());
        // An empty group is the kind of call that could mark the history as changed and have the
        // good queue overwritten at closing.
        board->startHistoryGroup();
        board->endHistoryGroup();
        goToBackground();
        QVGenPuzzle::releaseMainPuzzle();
        // Compared as whole files: closing the failed puzzle must leave the player's queue and
        // save byte for byte as they were.
        EXPECT_EQ(readWholeFile(queuePath()), queue);
        EXPECT_EQ(readWholeFile(directory + "/save.xml"), save);

        writeWholeFile(directory + "/caf.xml", good);
        board = open();
        EXPECT_EQ(currentRows(board), (Rows{"-1 -1 -1", "-1 1 -1", "-1 -1 -1"}));
        ASSERT_TRUE(board->hasRedo());
        board->redo();
        EXPECT_EQ(board->getCellCurrent(2), 0);
        // The first undo takes back cell 2, just redone, the second cell 4, which leaves the board
        // empty again.
        board->undo(false);
        board->undo(false);
        EXPECT_TRUE(board->getIsEmpty());
        QVGenPuzzle::releaseMainPuzzle();
    }
}

// A 3 by 3 board has cells 0 to 8, so 9 is the first index outside it.
TEST_F(DapploPuzzleStoryTest, AQueueThatDoesNotFitTheBoardIsDiscardedWhole)
{
    struct Row {
        const char* name;
        const char* node;
    } rows[] = {
        {"cell outside the board", R"(<node dataType="default" cellIndex="9" fromValue="-1" toValue="1" class="CellHistoryNode"/>)"},
        {"negative cell", R"(<node dataType="default" cellIndex="-1" fromValue="-1" toValue="1" class="CellHistoryNode"/>)"},
        {"value the board cannot hold", R"(<node dataType="default" cellIndex="3" fromValue="-1" toValue="7" class="CellHistoryNode"/>)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string good = R"(<node dataType="default" cellIndex="0" fromValue="-1" toValue="1" class="CellHistoryNode"/>)";
        // The fitting node comes first and the position stands after both. If just the bad node
        // were dropped, the good one would still offer an undo.
        writeWholeFile(queuePath(), std::string("<history position=\"2\">") + good + row.node + "</history>");
        // The capture has to start before open(), since the warning is logged while the board is
        // initialised.
        LogCapture log;
        QVDapploModelBoard* board = open();
        EXPECT_FALSE(board->hasUndo());
        EXPECT_FALSE(board->hasRedo());
        EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                                 "QVGenModelBoard::init -> history " + queuePath() + " does not fit the board; discarded"));
        // Replaced by the empty queue at the next closing.
        goToBackground();
        EXPECT_EQ(QVGenModelHistory::createWithPath(queuePath())->getLength(), 0);
        QVGenPuzzle::releaseMainPuzzle();
    }
}

} // namespace
