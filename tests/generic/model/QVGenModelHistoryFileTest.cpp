// The queue file against what lies on disk and against its own reader: the
// cap that keeps it readable, links out of the data directory, and bytes
// that are not UTF-8.
#include "generic/model/QVGenModelHistory.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "host/Utf8.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::Integer;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

namespace fs = std::filesystem;

namespace {

class QVGenModelHistoryFileTest : public testing::Test {
protected:
    static QVGenModelCellHistoryNode* change(int cell)
    {
        return QVGenModelCellHistoryNode::create(cell, Integer::create(-1), Integer::create(1), nullptr);
    }
    // One gesture: a group of `cells` changes.
    static void addGroup(QVGenModelHistory* history, int first, int cells)
    {
        history->add(QVGenModelHistoryNode::create(HISTORY_GROUP_START));
        for (int i = 0; i < cells; ++i)
            history->add(change(first + i));
        history->add(QVGenModelHistoryNode::create(HISTORY_GROUP_END));
    }

    engine::AutoreleasePool pool;
    TempDataDir outside;
    TempDataDir dataDir;
};

TEST_F(QVGenModelHistoryFileTest, TheQueueIsCappedToWhatItsReaderAcceptsDroppingTheOldestWholeGroups)
{
    std::string path = dataDir.path() + "queue.xml";
    // The cap the reader sets is what the writer keeps to.
    EXPECT_EQ(QVGenModelHistory::createWithPath({})->getMaxFileBytes(), engine::FileUtils::maxReadBytes);

    QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
    history->setMaxFileBytes(4096);
    LogCapture log;
    for (int group = 0; group < 100; ++group)
        addGroup(history, group * 3, 3);
    EXPECT_EQ(log.count("QVGenModelHistory -> queue " + path +
                        " reached the file limit of 4096 bytes: the oldest changes are dropped"),
              1);
    ASSERT_GT(history->getLength(), 0);
    EXPECT_LT(history->getLength(), 500);
    EXPECT_EQ(history->getLength() % 5, 0);
    EXPECT_TRUE(history->getEntries()->at<QVGenModelHistoryNode>(0)->isDataType(HISTORY_GROUP_START));
    // The newest changes are the ones kept.
    auto* last = history->getEntries()->at<QVGenModelCellHistoryNode>(history->getLength() - 2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getCellIndex(), 299);

    // Undo reaches as far back after a restart as before it.
    history->save();
    EXPECT_LE(fs::file_size(path), 4096u);
    QVGenModelHistory* reread = QVGenModelHistory::createWithPath(path);
    EXPECT_EQ(reread->getLength(), history->getLength());
    EXPECT_EQ(reread->getPosition(), history->getPosition());
}

TEST_F(QVGenModelHistoryFileTest, LoweringTheCapDropsTheOldestGroupsOfALoadedQueue)
{
    std::string path = dataDir.path() + "queue.xml";
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
    for (int group = 0; group < 100; ++group)
        addGroup(history, group * 2, 2);
    history->undo();
    history->save();
    ASSERT_GT(fs::file_size(path), 4096u);

    QVGenModelHistory* reread = QVGenModelHistory::createWithPath(path);
    reread->setMaxFileBytes(4096);
    EXPECT_LT(reread->getLength(), 400);
    EXPECT_EQ(reread->getLength() % 4, 0);
    // The redo entry at the end is still there.
    EXPECT_EQ(reread->getPosition(), reread->getLength() - 1);
    EXPECT_TRUE(reread->getNeedsSave());
}

TEST_F(QVGenModelHistoryFileTest, LinksOutOfTheDataDirectoryAreNeitherReadNorWrittenThrough)
{
    const std::string queue = "<history position=\"1\"><node dataType=\"default\" cellIndex=\"3\" fromValue=\"-1\" "
                              "toValue=\"1\" class=\"CellHistoryNode\"/></history>";
    writeWholeFile(outside.path() + "queue.xml", queue);

    // The file is a link to a file elsewhere: not read; the write replaces
    // the link and leaves the other file alone.
    std::string linked = dataDir.path() + "own/queue.xml";
    fs::create_directories(dataDir.path() + "own");
    fs::create_symlink(outside.path() + "queue.xml", linked);
    {
        LogCapture log;
        QVGenModelHistory* history = QVGenModelHistory::createWithPath(linked);
        EXPECT_EQ(history->getLength(), 0);
        EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenModelHistory::init -> data file " + linked +
                                                              " load error. a symbolic link leads out of the data "
                                                              "directory"));
        history->add(change(0));
        history->save();
        EXPECT_FALSE(history->getNeedsSave());
        EXPECT_FALSE(fs::is_symlink(linked));
        EXPECT_EQ(QVGenModelHistory::createWithPath(linked)->getLength(), 1);
    }

    // The puzzle's directory is a link to a folder elsewhere: its queue is
    // missing for reading and for writing.
    fs::create_directory_symlink(outside.path(), dataDir.path() + "linked");
    std::string through = dataDir.path() + "linked/queue.xml";
    LogCapture log;
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(through);
    EXPECT_EQ(history->getLength(), 0);
    history->add(change(5));
    history->save();
    EXPECT_TRUE(history->getNeedsSave());
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenModelHistory::save -> data file " + through +
                                                          " write error: a symbolic link leads out of the data "
                                                          "directory"));
    EXPECT_EQ(readWholeFile(outside.path() + "queue.xml"), queue);
}

TEST_F(QVGenModelHistoryFileTest, BytesThatAreNotUtf8ComeBackAsReplacementCharacters)
{
    std::string path = dataDir.path() + "queue.xml";
    writeWholeFile(path, "<history position=\"1\"><node dataType=\"\xff\xfe\xc0\" class=\"HistoryNode\"/></history>");
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
    ASSERT_EQ(history->getLength(), 1);
    history->add(change(0));
    history->save();
    std::string written = readWholeFile(path);
    EXPECT_TRUE(host::isValidUtf8(written));
    EXPECT_NE(written.find("dataType=\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << written;
}

} // namespace
