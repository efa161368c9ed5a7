/*
 * Follows one puzzle document from opening to the written save, including what it does when the
 * puzzle, the save or the disk lets it down. The fixture supplies an in-process host, a factory
 * whose boards carry hand-set flags, and a manual clock, so play time moves only when a test
 * advances it. Tests set a board flag first and post the notification second, because the document
 * asks the board while it handles the post. A closing notification makes the document write its
 * save, and results are then read from the document, the captured log or the file on disk. The
 * main puzzle is shared by the whole process, so a second open replaces the first.
 */
#include "generic/model/QVGenPuzzle.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FileSystemCalls.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

using testing_support::fixturePath;
using testing_support::installDapploHost;
using testing_support::loadPuzzleDocument;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::removeDapploHost;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

namespace {

// A board whose solved and cleared states the test sets by hand; the
// document asks the board nothing else.
class FlagBoard : public QVGenModelBoard {
public:
    bool getIsSolved() const override { return solved; }
    bool getIsCleared() const override { return cleared; }
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override
    {
        // Counted before the base class runs, so an init that fails is counted as well. The base
        // still does the real reading.
        ++inits;
        return QVGenModelBoard::init(data, save);
    }
    bool solved = false;
    bool cleared = false;
    int inits = 0;
};

// The generic records and the flag board.
class FlagFactory : public QVGenPuzzleFactory {
public:
    // The board is autoreleased, so whoever asks for it must retain it to keep it beyond the next
    // drain of the pool.
    QVGenModelBoard* createModelBoard() override
    {
        FlagBoard* board = engine::autoreleased(new FlagBoard());
        // Set before the board is handed over, because the document can ask for the solved state
        // while it opens, before a test can reach the board.
        board->solved = boardsOpenSolved;
        return board;
    }
    QVGenFormatPuzzle* createFormatPuzzle() override { return QVGenFormatPuzzle::create(); }
    QVGenFormatSave* createFormatSave() override { return QVGenFormatSave::create(); }
    // Copied into each new board, so it has to be set before open(); changing it later does not
    // touch a board that already exists.
    bool boardsOpenSolved = false;
};

// Members are destroyed in reverse order, so the pool declared first outlives the clock, the
// factory and the backend.
class QVGenPuzzleTest : public testing::Test {
protected:
    void SetUp() override
    {
        installDapploHost(backend);
        factory = engine::makeRef<FlagFactory>();
        QVGenPuzzleFactory::setSharedFactory(factory);
    }
    void TearDown() override
    {
        removeDapploHost();
        factory = nullptr;
    }

    // Opens a fixture (a path under tests/fixtures/format, or any path
    // starting with '/') with an optional save path and identifier.
    QVGenPuzzle* open(const std::string& puzzle, const std::string& save = "", const char* id = nullptr)
    {
        // "good-3x3.xml" becomes the fixture path of "format/good-3x3.xml", while a path in a
        // temporary directory passes unchanged. An empty name is also taken as a fixture, since
        // index 0 of an empty string reads as a null character.
        return loadPuzzleDocument(puzzle[0] == '/' ? puzzle : fixturePath("format/" + puzzle), save, id);
    }
    // Needs an open main puzzle. The unchecked cast holds because the shared factory makes nothing
    // but FlagBoard objects.
    FlagBoard* board() { return static_cast<FlagBoard*>(QVGenPuzzle::mainPuzzle()->getBoard()); }
    // The name goes out twice, as the notification's name and inside the payload, and the
    // payload's copy is the one that tells the document the kind of change. It calls board(), so a
    // puzzle must be open.
    void post(const char* name)
    {
        engine::NotificationCenter::shared().postNotification(name,
                                                              QVGenModelUpdateNotification::create(name, board()));
    }
    // Where the controller would put the save of the fixture puzzle.
    std::string savePathIn(const TempDataDir& dir) { return dir.path() + "dapplo/puzzles/abcx00/abcx0007/save.xml"; }

    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
    engine::RefPtr<FlagFactory> factory;
    // Starting at 5000 instead of 0 shows that play time is a difference between clock readings: a
    // newly opened puzzle must report 0, not 5000.
    engine::ManualClock clock{5000.0};
};

// --- Opening --------------------------------------------------------------

TEST_F(QVGenPuzzleTest, LoadPuzzleMakesTheMainPuzzleAndReadsItsIdentity)
{
    // Holds only while the tests that ran earlier leave no main puzzle behind.
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), nullptr);
    QVGenPuzzle* puzzle = open("good-3x3.xml");
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), puzzle);
    EXPECT_TRUE(puzzle->getIsPuzzleRead());
    EXPECT_EQ(puzzle->getFamily()->str(), "abc");
    EXPECT_EQ(puzzle->getVariant()->str(), "x");
    EXPECT_EQ(puzzle->getModel()->str(), "std");
    EXPECT_EQ(puzzle->getSerialNumber()->str(), "0007");
    EXPECT_EQ(puzzle->getPuzzleId()->str(), "abcx0007");
    EXPECT_EQ(puzzle->getCafID()->str(), "caf.xml");
    EXPECT_EQ(puzzle->getHeader()->getGuid()->str(), "fixture-3x3");
    // One opening initialises the board exactly once.
    EXPECT_EQ(board()->inits, 1);
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    EXPECT_EQ(puzzle->getPlayTime(), 0);

    // An identifier given by the caller becomes the CafID. Without one, the same file gave
    // "caf.xml" above.
    QVGenPuzzle* next = open("good-3x3.xml", "", "abcx0007");
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), next);
    EXPECT_EQ(next->getCafID()->str(), "abcx0007");
}

// The identifier is family, variant and serial run together, as in "abc" + "x" + "0007". If a part
// is missing, or the serial has more than 100 characters, the whole identifier is empty instead of
// shortened.
TEST_F(QVGenPuzzleTest, PuzzleIdIsEmptyWhenAPartIsMissingOrTooLong)
{
    TempDataDir dir;
    std::string good = readWholeFile(fixturePath("format/good-3x3.xml"));
    int made = 0;
    // Replaces the first occurrence only. The text must occur in the fixture, because replace()
    // throws when find() returns npos. The counter gives each variant its own file: variant1.xml,
    // variant2.xml and so on.
    auto variantOf = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        std::string path = dir.path() + "variant" + std::to_string(++made) + ".xml";
        writeWholeFile(path, text);
        return path;
    };
    struct Case {
        const char* name;
        std::string path;
        // Null stands for the longest accepted serial, where "abcx" and 100 sevens give an
        // identifier of 104 characters.
        const char* id;
    } cases[] = {
        {"no serial number", fixturePath("format/no-serial-number.xml"), ""},
        {"no variant", variantOf(" variant=\"x\"", ""), ""},
        {"serial of 100 characters", variantOf("0007", std::string(100, '7')), nullptr},
        {"serial of 101 characters", variantOf("0007", std::string(101, '7')), ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QVGenPuzzle* puzzle = open(row.path);
        if (row.id)
            EXPECT_EQ(puzzle->getPuzzleId()->str(), row.id);
        else
            EXPECT_EQ(puzzle->getPuzzleId()->str(), "abcx" + std::string(100, '7'));
    }
}

// Opening does not stop at a missing file: the empty record is still parsed, which gives the
// second log line, and a board is still made. Unread parts stay null, but the assembled identifier
// is an empty string.
TEST_F(QVGenPuzzleTest, MissingPuzzleFileIsLoggedAndOpensWithAnEmptyRecord)
{
    // Must exist before the open, since the expected lines are logged during it.
    LogCapture log;
    std::string path = fixturePath("format/no-such-file.xml");
    QVGenPuzzle* puzzle = open(path);
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "File not found " + path));
    EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                             "Puzzle CAF XML parse failed: generic/format/QVGenFormatPuzzle::fromXML: header empty"));
    EXPECT_FALSE(puzzle->getIsPuzzleRead());
    EXPECT_NE(puzzle->getBoard(), nullptr);
    EXPECT_EQ(puzzle->getFamily(), nullptr);
    EXPECT_EQ(puzzle->getPuzzleId()->str(), "");
}

TEST_F(QVGenPuzzleTest, UnparsablePuzzleFileIsLoggedWithTheParserText)
{
    LogCapture log;
    std::string path = fixturePath("format/not-xml.xml");
    QVGenPuzzle* puzzle = open(path);
    // Parsing the same bytes separately yields the expected description, so the test does not
    // depend on the wording pugixml uses.
    pugi::xml_document probe;
    std::string text = readWholeFile(path);
    std::string description = probe.load_buffer(text.data(), text.size()).description();
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "QVGenPuzzle::injectParams -> CAF file " + path + " load error. " + description));
    EXPECT_FALSE(puzzle->getPuzzleCaf().document_element());
    EXPECT_FALSE(puzzle->getIsPuzzleRead());
}

// The saved total is the starting value and the running clock adds to it: 100 + 7 = 107.
TEST_F(QVGenPuzzleTest, MatchingSaveGivesThePlayTime)
{
    LogCapture log;
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    EXPECT_TRUE(puzzle->getPuzzleSave().document_element());
    EXPECT_EQ(puzzle->getSaveType()->getTotal(), 100);
    EXPECT_EQ(puzzle->getPlayTime(), 100);
    clock.advance(7);
    EXPECT_EQ(puzzle->getPlayTime(), 107);
    EXPECT_FALSE(log.contains("Save + Caf mismatch. Removing saved data"));
}

// A missing serial counts as a mismatch on either side, and so does a puzzle file that could not
// be read. The save is then dropped completely, so play starts at 0 and not at the saved 100.
TEST_F(QVGenPuzzleTest, SaveIsKeptOnlyWhenBothSerialNumbersExistAndAreEqual)
{
    struct Case {
        const char* puzzle;
        const char* save;
    } cases[] = {
        {"good-3x3.xml", "save-other-serial.xml"},
        {"good-3x3.xml", "save-no-serial.xml"},
        {"no-serial-number.xml", "save-good-3x3.xml"},
        {"no-such-file.xml", "save-good-3x3.xml"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.puzzle) + " with " + row.save);
        // Made anew for each row, so a warning from one row cannot satisfy the next.
        LogCapture log;
        QVGenPuzzle* puzzle = open(row.puzzle, fixturePath(std::string("format/") + row.save));
        EXPECT_TRUE(log.contains(host::LogPriority::Warn, "Save + Caf mismatch. Removing saved data"));
        EXPECT_FALSE(puzzle->getPuzzleSave().document_element());
        EXPECT_EQ(puzzle->getPlayTime(), 0);
    }
}

TEST_F(QVGenPuzzleTest, BrokenSaveIsLoggedAndStillGivesItsTime)
{
    LogCapture log;
    TempDataDir dir;
    std::string save = readWholeFile(fixturePath("format/save-good-3x3.xml"));
    // 24 is the length of the removed element. The rest of the save stays well-formed XML, so it
    // is the record that fails to read and not the XML parser.
    save.replace(save.find("<flags solved=\"false\" />"), 24, "");
    writeWholeFile(dir.path() + "save.xml", save);
    QVGenPuzzle* puzzle = open("good-3x3.xml", dir.path() + "save.xml");
    EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                             "Puzzle Save XML parse failed: generic/format/QVGenFormatSave::fromXML: flags empty"));
    // A save whose record fails is not discarded the way a mismatched one is; its total of 100
    // still counts.
    EXPECT_EQ(puzzle->getPlayTime(), 100);
}

TEST_F(QVGenPuzzleTest, PuzzleThatOpensSolvedOpensWithItsClockStopped)
{
    // Has to come before open(), which is when the document finds the board solved and leaves its
    // clock stopped at the saved 100.
    factory->boardsOpenSolved = true;
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    EXPECT_TRUE(puzzle->getIsSolved());
    EXPECT_TRUE(puzzle->getPlayTimePaused());
    clock.advance(30);
    EXPECT_EQ(puzzle->getPlayTime(), 100);
}

// --- The play clock ---------------------------------------------------------

TEST_F(QVGenPuzzleTest, CompletingMoveStopsTheClockAndALaterChangeRunsItOn)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    clock.advance(20);
    // An ordinary cell change completes the puzzle here, so the time earned is kept: 100 + 20 =
    // 120. The next 50 seconds fall in the stopped period and are not counted, and after the board
    // is unsolved again 5 more give 125.
    board()->solved = true;
    post(NOTIFY_CELL_CHANGED);
    EXPECT_TRUE(puzzle->getPlayTimePaused());
    EXPECT_TRUE(puzzle->getIsSolved());
    clock.advance(50);
    EXPECT_EQ(puzzle->getPlayTime(), 120);

    board()->solved = false;
    post(NOTIFY_CELL_CHANGED);
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    clock.advance(5);
    EXPECT_EQ(puzzle->getPlayTime(), 125);
}

TEST_F(QVGenPuzzleTest, ShownSolutionKeepsAPlayTimeOfZero)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    clock.advance(20);
    board()->solved = true;
    // Unlike a cell change that completes the board, this notification throws the 120 seconds
    // away. The clock stays stopped at 0, and the document still wants saving so that the zero
    // reaches the file.
    post(NOTIFY_SOLVED);
    EXPECT_EQ(puzzle->getPlayTime(), 0);
    clock.advance(60);
    EXPECT_EQ(puzzle->getPlayTime(), 0);
    EXPECT_TRUE(puzzle->getIsNeedSave());
}

TEST_F(QVGenPuzzleTest, RestartTimesFromZeroAtOnce)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    // Paused first to show that clearing both resets the total and restarts a stopped clock, with
    // no further move needed.
    puzzle->setPlayTimePaused(true);
    clock.advance(20);
    board()->cleared = true;
    post(NOTIFY_CLEARED);
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    EXPECT_EQ(puzzle->getPlayTime(), 0);
    clock.advance(4);
    EXPECT_EQ(puzzle->getPlayTime(), 4);
}

// With no save the total is 0, and a change that arrives while the clock is stopped there makes it
// 1 at once. Two more seconds then give 3.
TEST_F(QVGenPuzzleTest, ChangeWhileStoppedAtZeroCountsOneSecondAndStartsTheClock)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml");
    puzzle->setPlayTimePaused(true);
    EXPECT_EQ(puzzle->getPlayTime(), 0);
    post(NOTIFY_HINT_CHANGED);
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    EXPECT_EQ(puzzle->getPlayTime(), 1);
    clock.advance(2);
    EXPECT_EQ(puzzle->getPlayTime(), 3);
}

TEST_F(QVGenPuzzleTest, PausingPostsOnlyWhenTheStateChanges)
{
    int posts = 0;
    // The callback holds a reference to the local counter, so the observer must be removed before
    // the test returns. The checks below are EXPECT and not ASSERT, so that removal is reached
    // even when one fails.
    engine::NotificationCenter::shared().addObserver(this, NOTIFY_PAUSE_CHANGED, [&](engine::Ref*) { ++posts; });
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    // The clock already runs after opening, so this changes nothing and must not post.
    puzzle->setPlayTimePaused(false);
    EXPECT_EQ(posts, 0);
    clock.advance(10);
    puzzle->setPlayTimePaused(true);
    // The repeated pause is silent, leaving one post for two calls. The 100 seconds that follow
    // are not counted: 100 + 10 gives 110, and 3 more after resuming give 113.
    puzzle->setPlayTimePaused(true);
    EXPECT_EQ(posts, 1);
    clock.advance(100);
    EXPECT_EQ(puzzle->getPlayTime(), 110);
    puzzle->setPlayTimePaused(false);
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(puzzle->getIsNeedSave());
    clock.advance(3);
    EXPECT_EQ(puzzle->getPlayTime(), 113);
    engine::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(QVGenPuzzleTest, PayloadNameTellsTheKindOfChange)
{
    QVGenPuzzle* puzzle = open("good-3x3.xml", fixturePath("format/save-good-3x3.xml"));
    // Called directly, without the notification center, so the name in the payload is the only
    // sign of what happened. The board's own flag is still false, yet the document stops at 0 as
    // for a shown solution.
    puzzle->onPuzzleChanged(QVGenModelUpdateNotification::create(NOTIFY_SOLVED, nullptr));
    EXPECT_EQ(puzzle->getPlayTime(), 0);
    EXPECT_TRUE(puzzle->getPlayTimePaused());
}

// --- Writing the save -------------------------------------------------------

TEST_F(QVGenPuzzleTest, ClosingWritesTheSaveWithDeclarationAndTabs)
{
    TempDataDir dir;
    // The test creates none of the directories between the temporary one and save.xml, so closing
    // has to.
    std::string path = savePathIn(dir);
    open("good-3x3.xml", path, "abcx0007");
    clock.advance(42);
    post(NOTIFY_SYSTEM_APP_CLOSING);

    std::string text = readWholeFile(path);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<ssavn:save xmlns:ssavn=\"http://dapplo.example/xsd/puzzle/save\">\n"
                         "\t<header>\n\t\t<time ",
                         0),
              0u)
        << text;
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_string(text.c_str()));
    pugi::xml_node header = saved.document_element().child("header");
    EXPECT_EQ(header.child("time").attribute("total").as_int(), 42);
    EXPECT_STREQ(header.child("code").attribute("serial").value(), "0007");
    EXPECT_STREQ(header.child("code").attribute("familyRef").value(), "abc");
    // A successful write clears the need to save.
    EXPECT_FALSE(QVGenPuzzle::mainPuzzle()->getIsNeedSave());
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(QVGenPuzzleTest, ClearedBoardSavesNoCellsAndNoTime)
{
    TempDataDir dir;
    std::string path = savePathIn(dir);
    open("good-3x3.xml", path, "abcx0007");
    clock.advance(42);
    // No NOTIFY_CLEARED is posted, so the document must ask the board at closing time. The 42
    // seconds played are written as 0.
    board()->cleared = true;
    post(NOTIFY_SYSTEM_PUZZLE_CLOSING);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(path.c_str()));
    pugi::xml_node root = saved.document_element();
    EXPECT_EQ(root.child("header").child("time").attribute("total").as_int(), 0);
    pugi::xml_node data = root.child("data");
    ASSERT_TRUE(data);
    EXPECT_TRUE(data.child("empty"));
    // The "empty" element is the only child, so no cell was written beside it.
    EXPECT_EQ(std::distance(data.begin(), data.end()), 1);
}

TEST_F(QVGenPuzzleTest, SavePathOutsideTheWritablePathIsNeverWritten)
{
    TempDataDir dir;
    TempDataDir other; // now the writable path; `dir` lies outside it
    LogCapture log;
    std::string path = dir.path() + "save.xml";
    // The identifier is a good one, so the location of the path is the only ground for refusal.
    open("good-3x3.xml", path, "abcx0007");
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "QVGenPuzzle::onPuzzleClosed -> save path \"" + path +
                                                           "\" is not inside the writable path: save not written"));
}

// The identifier guards reading as well as writing: the save on disk is not loaded, so time is 0
// and not 100, and closing leaves its bytes unchanged. "..01" is refused although it is not itself
// a parent directory, because without its last two characters it becomes "..".
TEST_F(QVGenPuzzleTest, UnsafeIdentifierMakesEveryFileOperationDoNothing)
{
    for (const char* id : {"", ".", "..", "a/b", "a\\b", "a\nb", "..01"}) {
        SCOPED_TRACE(id);
        TempDataDir dir;
        std::string path = dir.path() + "save.xml";
        writeWholeFile(path, readWholeFile(fixturePath("format/save-good-3x3.xml")));
        LogCapture log;
        QVGenPuzzle* puzzle = open("good-3x3.xml", path, id);
        EXPECT_FALSE(puzzle->getPuzzleSave().document_element());
        EXPECT_EQ(puzzle->getPlayTime(), 0);
        post(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_EQ(readWholeFile(path), readWholeFile(fixturePath("format/save-good-3x3.xml")));
        // Exactly one line also shows that puzzles opened in earlier rounds no longer answer the
        // notification.
        EXPECT_EQ(log.count("QVGenPuzzle::onPuzzleClosed -> unsafe puzzle identifier: save not written"), 1);
    }
}

// An unread puzzle has nothing worth saving, and writing its empty state would destroy the
// player's earlier progress.
TEST_F(QVGenPuzzleTest, PuzzleThatDidNotReadLeavesTheSaveAsItWas)
{
    TempDataDir dir;
    std::string path = dir.path() + "save.xml";
    std::string old = readWholeFile(fixturePath("format/save-good-3x3.xml"));
    writeWholeFile(path, old);
    LogCapture log;
    open("no-such-file.xml", path, "abcx0007");
    post(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                             "QVGenPuzzle::onPuzzleClosed -> puzzle not read: save " + path + " left as it was"));
}

TEST_F(QVGenPuzzleTest, FailedWriteIsLoggedWithTheSystemTextAndLeavesNoTemporaryFile)
{
    TempDataDir dir;
    std::string path = dir.path() + "save.xml";
    std::string old = readWholeFile(fixturePath("format/save-good-3x3.xml"));
    writeWholeFile(path, old);
    open("good-3x3.xml", path, "abcx0007");
    // A full disk: every write of the save fails.
    engine::fileSystemCalls().write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    LogCapture log;
    post(NOTIFY_SYSTEM_APP_CLOSING);
    // Restored before the checks, so file access from here on, in later tests too, uses the real
    // calls.
    engine::restoreFileSystemCalls();
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_TRUE(log.contains(host::LogPriority::Error,
                             "QVGenPuzzle::onPuzzleClosed -> save file " + path +
                                 " write error (write failed: No space left on device): the previous save is kept"));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    // The one entry is the previous save; the temporary file of the failed write must be gone.
    EXPECT_EQ(entries, 1);
}

TEST_F(QVGenPuzzleTest, ReleasedPuzzleNoLongerObserves)
{
    TempDataDir dir;
    std::string path = savePathIn(dir);
    open("good-3x3.xml", path, "abcx0007");
    QVGenPuzzle::releaseMainPuzzle();
    EXPECT_EQ(QVGenPuzzle::mainPuzzle(), nullptr);
    // Posted without a payload, because post() would ask the released main puzzle for its board.
    // The path is writable, so a puzzle that still observed would leave a file there.
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
