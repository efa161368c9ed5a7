/*
 * Runs puzzle documents from file to board and back with the family's own factory installed. A
 * test opens a puzzle together with a save path, changes the board or the clock, posts the closing
 * notification, which makes the document write its save, and then opens it again or parses the
 * written file. The opened document is reached through QVGenPuzzle::mainPuzzle, so each open
 * replaces the state that cells() reads. The last test covers puzzle files that cannot be used at
 * all.
 */
#include "family/QVDapploPuzzleFactory.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/NotificationCenter.h"
#include "family/format/QVDapploFormatPuzzle.h"
#include "family/format/QVDapploFormatSave.h"
#include "family/model/QVDapploModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::fixturePath;
using testing_support::installDapploHost;
using testing_support::loadPuzzleDocument;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::removeDapploHost;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

namespace {

// The document with the product's factory: the real records and board.
class QVDapploPuzzleFactoryTest : public testing::Test {
protected:
    // The factory is shared and has to be in place before the first open, since the document gets
    // its board and its format records from it.
    void SetUp() override
    {
        installDapploHost(backend);
        QVDapploPuzzleFactory::initSharedFactory();
    }
    void TearDown() override
    {
        removeDapploHost();
    }

    QVGenPuzzle* open(const std::string& puzzle, const std::string& save)
    {
        return loadPuzzleDocument(fixturePath("format/" + puzzle), save, "abcx0007");
    }
    // Reads the board of whichever puzzle is the main one now, cell by cell in index order. In the
    // expected lists -1 is an undecided cell; 0 and 1 are the two decided states.
    std::vector<int> cells()
    {
        QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
        std::vector<int> values;
        for (int i = 0; i < board->getCellsCount(); ++i)
            values.push_back(board->getCellCurrent(i));
        return values;
    }
    std::string savePathIn(const TempDataDir& dir) { return dir.path() + "dapplo/puzzles/abcx00/abcx0007/save.xml"; }
    void closeApp() { engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING); }

    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
    // Stands still until a test advances it, which makes play times exact whole numbers.
    engine::ManualClock clock{8000.0};
};

TEST_F(QVDapploPuzzleFactoryTest, CreatesTheProductsObjects)
{
    QVGenPuzzleFactory* factory = QVGenPuzzleFactory::getSharedFactory();
    ASSERT_NE(factory, nullptr);
    // One reference means that the shared slot is the sole owner and that initialising it leaked
    // none.
    EXPECT_EQ(factory->getReferenceCount(), 1u);
    // The factory's return types are the generic ones; the cast gives null unless the object
    // really is of the product's class.
    EXPECT_NE(dynamic_cast<QVDapploModelBoard*>(factory->createModelBoard()), nullptr);
    EXPECT_NE(dynamic_cast<QVDapploFormatPuzzle*>(factory->createFormatPuzzle()), nullptr);
    EXPECT_NE(dynamic_cast<QVDapploFormatSave*>(factory->createFormatSave()), nullptr);
}

TEST_F(QVDapploPuzzleFactoryTest, ProgressSurvivesClosingAndReopening)
{
    TempDataDir dir;
    std::string path = savePathIn(dir);
    // The save is a copy in the temporary directory, because closing the puzzle overwrites it and
    // the fixture must stay as it is.
    writeWholeFile(path, readWholeFile(fixturePath("format/save-good-3x3.xml")));

    QVGenPuzzle* puzzle = open("good-3x3.xml", path);
    EXPECT_EQ(cells(), (std::vector<int>{1, 0, -1, -1, 1, -1, -1, -1, -1}));
    puzzle->getBoard()->setCellCurrent(8, 1, true, nullptr);
    clock.advance(15);
    closeApp();

    open("good-3x3.xml", path);
    // Index 8 is the last cell of the 3 by 3 board and the only one that differs from the first
    // reading.
    EXPECT_EQ(cells(), (std::vector<int>{1, 0, -1, -1, 1, -1, -1, -1, 1}));
    // The clock adds 15 seconds to the play time that came with the save, so 100 of the 115 were
    // carried over.
    EXPECT_EQ(QVGenPuzzle::mainPuzzle()->getPlayTime(), 115);
    QVGenFormatSave* save = QVGenPuzzle::mainPuzzle()->getSaveType();
    // The time of the first save and the member reference come from the old file and must survive
    // being written again.
    EXPECT_EQ(save->getFirstSave()->str(), "2026-01-02T10:00:00Z");
    EXPECT_EQ(save->getMemberRef()->str(), "m1");
}

TEST_F(QVDapploPuzzleFactoryTest, FirstSaveOfANewPuzzleCarriesTheHeadersIdentity)
{
    TempDataDir dir;
    std::string path = savePathIn(dir);
    // One move, or the untouched board would save as cleared, with no cells.
    open("good-3x3.xml", path)->getBoard()->setCellCurrent(0, 1, true, nullptr);
    clock.advance(3);
    closeApp();
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(path.c_str()));
    pugi::xml_node header = saved.document_element().child("header");
    // No save existed before, so the first and the last save are the same moment.
    EXPECT_STREQ(header.child("time").attribute("firstSave").value(), header.child("time").attribute("lastSave").value());
    // The document id abcx0007 appears here in its parts: family "abc", variant "x" and serial
    // "0007", whose leading zeros are kept because it is compared as text.
    EXPECT_STREQ(header.child("code").attribute("familyRef").value(), "abc");
    EXPECT_STREQ(header.child("code").attribute("variantRef").value(), "x");
    EXPECT_STREQ(header.child("code").attribute("serial").value(), "0007");
    EXPECT_EQ(header.child("time").attribute("total").as_int(), 3);
    // Counts the children of the solution element: one for each of the three rows, although a
    // single cell was set.
    EXPECT_EQ(std::distance(saved.document_element().child("data").child("solution").begin(),
                            saved.document_element().child("data").child("solution").end()),
              3);
}

TEST_F(QVDapploPuzzleFactoryTest, SolvedSaveReopensWithTheWholeSolution)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-solved.xml"));
    // No cell is -1: a solved save fills the whole board, zeros included, and the play time stays
    // paused.
    EXPECT_EQ(cells(), (std::vector<int>{1, 1, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_TRUE(puzzle->getIsSolved());
    EXPECT_TRUE(puzzle->getPlayTimePaused());
}

TEST_F(QVDapploPuzzleFactoryTest, ClearedBoardReopensWithoutProgress)
{
    TempDataDir dir;
    std::string path = savePathIn(dir);
    writeWholeFile(path, readWholeFile(fixturePath("format/save-good-3x3.xml")));
    open("good-3x3.xml", path)->getBoard()->clear();
    closeApp();

    // Capturing starts after the close, so the warning found below belongs to the second open.
    LogCapture log;
    QVGenPuzzle* puzzle = open("good-3x3.xml", path);
    // A cleared board is saved with an empty solution. Reading it back is logged as a failed
    // parse, and the puzzle then opens like a new one, with nine undecided cells and no play time.
    EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                             "Puzzle Save XML parse failed: QVDapploFormatSave::fromXML: solution empty"));
    EXPECT_EQ(cells(), std::vector<int>(9, -1));
    EXPECT_EQ(puzzle->getPlayTime(), 0);
}

TEST_F(QVDapploPuzzleFactoryTest, BrokenPuzzleFilesOpenWithAnEmptyBoard)
{
    for (const char* file : {"no-data.xml", "palette-count.xml", "row-gap.xml", "too-wide.xml", "short-grid.xml",
                             "short-row.xml", "bad-clue.xml", "bad-solution.xml", "not-xml.xml", "no-such-file.xml"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        // The save is a good one in every round, so what goes wrong comes from the puzzle file.
        // Its cells must not appear on a board that has no size.
        QVGenPuzzle* puzzle = open(file, fixturePath("format/save-good-3x3.xml"));
        EXPECT_FALSE(puzzle->getIsPuzzleRead());
        // A board object exists even after a failed read; the assertion stops the test before the
        // calls below would use a null pointer.
        ASSERT_NE(puzzle->getBoard(), nullptr);
        EXPECT_EQ(puzzle->getBoard()->getCellsCount(), 0);
        EXPECT_EQ(puzzle->getBoard()->getRowsCount(), 0);
    }
}

} // namespace
