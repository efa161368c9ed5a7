// The save file as the player's own: a save that cannot be read is moved
// aside rather than overwritten, links out of the data directory are not
// followed, leftovers of killed writes go, and a short save is reported.
#include "family/QVDapploPuzzleFactory.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FileSystemCalls.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/inprocess/InProcessBackend.h"
#include "tests/support/PuzzleDocumentSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using testing_support::fixturePath;
using testing_support::installDapploHost;
using testing_support::loadPuzzleDocument;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::removeDapploHost;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

namespace fs = std::filesystem;

namespace {

// Gives each test an empty puzzle directory inside a temporary data directory, with the host and
// factory installed. Tests place something at savePath(), open the puzzle, and look at the log,
// the board and the files left behind. The play clock is manual, so no real time enters the saves.
class QVDapploSaveFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        installDapploHost(backend);
        QVDapploPuzzleFactory::initSharedFactory();
        fs::create_directories(directory());
    }
    void TearDown() override
    {
        // A test may have replaced a file system call and then failed before putting it back;
        // restoring here keeps the replacement out of the tests that follow.
        engine::restoreFileSystemCalls();
        removeDapploHost();
    }

    // Ends in a slash so that file names can be appended. Code that needs the directory's own
    // name, to make a link or to match a log line, cuts off the last character.
    std::string directory() const { return dataDir.path() + "dapplo/puzzles/abcx00/abcx0007/"; }
    std::string savePath() const { return directory() + "save.xml"; }
    QVGenPuzzle* open() { return loadPuzzleDocument(fixturePath("format/good-3x3.xml"), savePath(), "abcx0007"); }
    // The document writes its save in answer to this notification, so a test that looks at the
    // written file must call it first.
    void closeApp() { engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING); }
    std::vector<int> cells()
    {
        QVGenModelBoard* board = QVGenPuzzle::mainPuzzle()->getBoard();
        std::vector<int> values;
        for (int i = 0; i < board->getCellsCount(); ++i)
            values.push_back(board->getCellCurrent(i));
        return values;
    }
    static std::string goodSave() { return readWholeFile(fixturePath("format/save-good-3x3.xml")); }

    engine::AutoreleasePool pool;
    host::InProcessBackend backend;
    engine::ManualClock clock{8000.0};
    // A second directory that is not part of the puzzle's data: links are pointed here to see
    // whether reads or writes escape to it.
    TempDataDir outside;
    TempDataDir dataDir;
};

TEST_F(QVDapploSaveFileTest, ASaveThatCannotBeReadIsMovedAsideAndNotOverwritten)
{
    // `make` puts one kind of unreadable thing at the save path and `reason` is the text the log
    // must give for it. `make` is a plain function pointer, so the lambdas below cannot capture;
    // they can call goodSave() because it is static.
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"over the size cap",
         [](const std::string& path) {
             writeWholeFile(path, goodSave());
             // Stretches a valid save to one byte past the limit, 67108865 bytes, so that its size
             // alone is the ground for refusing it.
             fs::resize_file(path, engine::FileUtils::maxReadBytes + 1);
         },
         "larger than 67108864 bytes"},
        {"a directory", [](const std::string& path) { fs::create_directories(path + "/inside"); }, "not a regular file"},
        {"a pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "not a regular file"},
        {"not XML at all", [](const std::string& path) { writeWholeFile(path, "\x01\x02 half a block of a disk"); },
         "No document element found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(savePath());
        LogCapture log;
        open();
        // The expected line is built from the actual path and names both the reason and the new
        // place, so a player's file can be found again.
        EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenPuzzle::injectParams -> save file " + savePath() +
                                                              " could not be read (" + c.reason + "): moved aside as " +
                                                              savePath() + ".unreadable-1"));
        EXPECT_EQ(cells(), std::vector<int>(9, -1));
        closeApp();
        // With the obstacle renamed, closing can write a normal save at the path, even where a
        // directory or a pipe stood before.
        EXPECT_TRUE(fs::is_regular_file(savePath()));
        EXPECT_TRUE(fs::exists(savePath() + ".unreadable-1"));
        if (std::string(c.name) == "over the size cap") {
            // The file set aside keeps its full length: it was renamed and not cut down to what
            // could be read.
            EXPECT_EQ(fs::file_size(savePath() + ".unreadable-1"), engine::FileUtils::maxReadBytes + 1);
        }
        // The document is released before its files are deleted, so the next case starts with no
        // puzzle open.
        QVGenPuzzle::releaseMainPuzzle();
        // remove_all is needed because a case may leave a directory with contents. Clearing the
        // set-aside copy as well lets the next case get the number 1 again.
        fs::remove_all(savePath());
        fs::remove_all(savePath() + ".unreadable-1");
    }
}

TEST_F(QVDapploSaveFileTest, OnlyTheNewestFewUnreadableSavesAreKept)
{
    // In each round the broken file is moved aside on opening and closing writes a proper save,
    // which the next round overwrites with a new broken one.
    for (int i = 1; i <= 5; ++i) {
        writeWholeFile(savePath(), "broken " + std::to_string(i));
        open();
        closeApp();
    }
    // Five were set aside and three remain, numbers 3 to 5. The numbers go on rising instead of
    // filling the gaps, so the highest one is the newest.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(fs::exists(savePath() + ".unreadable-" + std::to_string(i)), i >= 3) << i;
    EXPECT_EQ(readWholeFile(savePath() + ".unreadable-5"), "broken 5");
}

TEST_F(QVDapploSaveFileTest, ASaveThatCanNeitherBeReadNorMovedAsideIsLeftAsItWas)
{
    writeWholeFile(savePath(), "not a save");
    // Makes the move aside fail as if permission were missing. The value left in errno is what
    // becomes "Permission denied" in the expected message.
    engine::fileSystemCalls().renameat = [](int, const char*, int, const char*) {
        errno = EACCES;
        return -1;
    };
    LogCapture log;
    // The move gives the board progress that would normally be written on closing.
    open()->getBoard()->setCellCurrent(0, 1, true, nullptr);
    // The real call is back before the puzzle closes, so a write could succeed now. That the file
    // is unchanged afterwards shows that the document itself refuses to save, and not that the
    // rename failed once more.
    engine::restoreFileSystemCalls();
    closeApp();
    EXPECT_EQ(readWholeFile(savePath()), "not a save");
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "QVGenPuzzle::injectParams -> save file " + savePath() +
                                                           " could not be read (No document element found) nor moved "
                                                           "aside (Permission denied): it is left as it was and no "
                                                           "save is written"));
    // The refusal is reported a second time on closing, when the progress is actually given up.
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "QVGenPuzzle::onPuzzleClosed -> save file " + savePath() +
                                                           " could not be read nor moved aside: left as it was"));
}

TEST_F(QVDapploSaveFileTest, ASaveOfAnotherPuzzleIsReplacedNotMovedAside)
{
    // This file can be read but carries another serial. It counts as a save of a different puzzle
    // and not as damaged, so no copy is kept and closing writes this puzzle's own serial over it.
    writeWholeFile(savePath(), readWholeFile(fixturePath("format/save-other-serial.xml")));
    open();
    closeApp();
    EXPECT_FALSE(fs::exists(savePath() + ".unreadable-1"));
    EXPECT_NE(readWholeFile(savePath()).find("serial=\"0007\""), std::string::npos);
}

TEST_F(QVDapploSaveFileTest, ASaveLinkedToAFileElsewhereIsNotReadAndTheWriteReplacesTheLink)
{
    writeWholeFile(outside.path() + "save.xml", goodSave());
    // The link's target is a perfectly good save, so nine undecided cells below mean that it was
    // not followed.
    fs::create_symlink(outside.path() + "save.xml", savePath());
    LogCapture log;
    open();
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenPuzzle::injectParams -> save file " + savePath() +
                                                          " not read: a symbolic link leads out of the data "
                                                          "directory"));
    EXPECT_EQ(cells(), std::vector<int>(9, -1));
    closeApp();
    // Closing puts a regular file in the place of the link. Writing through the link would have
    // left it standing and changed the file outside, which is compared with the original below.
    EXPECT_FALSE(fs::is_symlink(savePath()));
    EXPECT_TRUE(fs::is_regular_file(savePath()));
    EXPECT_EQ(readWholeFile(outside.path() + "save.xml"), goodSave());
}

TEST_F(QVDapploSaveFileTest, APuzzleDirectoryLinkedElsewhereHasNoSaveToReadOrWrite)
{
    // fs::remove deletes a directory only when it is empty, which holds here because SetUp has
    // just created it.
    fs::remove(directory());
    // Here the whole puzzle directory is the link, so the save file itself is an ordinary file and
    // the check has to look at the path above it.
    fs::create_directory_symlink(outside.path(), directory().substr(0, directory().size() - 1));
    writeWholeFile(outside.path() + "save.xml", goodSave());
    LogCapture log;
    open()->getBoard()->setCellCurrent(8, 1, true, nullptr);
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenPuzzle::injectParams -> save file " + savePath() +
                                                          " not read: a symbolic link leads out of the data "
                                                          "directory"));
    closeApp();
    // Unlike a linked save file, a linked directory cannot be replaced by the write, so closing
    // reports an error and writes nothing.
    EXPECT_TRUE(log.contains(host::LogPriority::Error, "QVGenPuzzle::onPuzzleClosed -> save file " + savePath() +
                                                           " write error (a symbolic link leads out of the data "
                                                           "directory): the previous save is kept"));
    EXPECT_EQ(readWholeFile(outside.path() + "save.xml"), goodSave());
    // Besides the unchanged save, the number of entries is checked: a temporary file left in the
    // outside directory would make it two.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(outside.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(QVDapploSaveFileTest, OpeningAPuzzleRemovesWhatKilledWritesLeftInItsDirectory)
{
    writeWholeFile(savePath(), goodSave());
    // The leftovers belong to three different files, and all go when the puzzle opens, not just
    // the one for the save.
    for (const char* name : {"save.xml.tmp-Ab12Cd", "queue.xml.tmp-000000", "gui.xml.tmp-zZzZzZ"})
        writeWholeFile(directory() + name, "<half");
    LogCapture log;
    open();
    EXPECT_TRUE(log.contains(host::LogPriority::Info, "QVGenPuzzle::injectParams -> 3 unfinished temporary file(s) "
                                                      "removed from " +
                                                          directory().substr(0, directory().size() - 1)));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory()))
        names.push_back(entry.path().filename().string());
    // The finished save is the one entry left. Its first cell then shows that it was also read in
    // the same open.
    EXPECT_EQ(names, std::vector<std::string>{"save.xml"});
    EXPECT_EQ(cells()[0], 1);
}

TEST_F(QVDapploSaveFileTest, ASaveMissingRowsIsReported)
{
    // `save` is a string of its own because its text is built at run time; `warned` tells whether
    // the line about missing rows must appear.
    struct Case {
        const char* name;
        std::string save;
        bool warned;
    };
    std::string good = goodSave();
    std::string shortSave = good;
    // Cuts out the last row together with its tabs and its line break. The text must match the
    // fixture exactly: if it is not found, erase throws std::out_of_range.
    shortSave.erase(shortSave.find("\t\t\t<row y=\"2\">"), std::string("\t\t\t<row y=\"2\">-1 -1 -1</row>\n").size());
    std::string solved = readWholeFile(fixturePath("format/save-solved.xml"));
    const Case cases[] = {
        {"every row", good, false},
        {"two of three rows", shortSave, true},
        {"a solved save needs no rows", solved, false},
        {"a cleared board's save holds none", readWholeFile(fixturePath("format/save-cleared.xml")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(savePath(), c.save);
        LogCapture log;
        open();
        // One message is looked for in every case and its presence compared with `warned`. A
        // solved or a cleared save also lacks rows, but there the lack has a meaning and must stay
        // unreported.
        EXPECT_EQ(log.contains(host::LogPriority::Warn,
                               "QVGenPuzzle::injectParams -> save file " + savePath() +
                                   " holds 2 of the board's 3 rows: the missing rows open undecided"),
                  c.warned);
    }
}

} // namespace
