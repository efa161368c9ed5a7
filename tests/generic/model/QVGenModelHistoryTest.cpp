/*
 * Exercises the undo queue of QVGenModelHistory, in memory and through its queue.xml. Entries sit
 * in one array and the position counts those that are done, so undo steps back from it, redo steps
 * forward, and add cuts off what lies after it. A change sets a needs-save flag, which the closing
 * notifications look at before writing and a successful save() clears. The tests build a queue or
 * load a prepared one, act on it, then check length, position, flag, log or file bytes. Histories
 * live in an autorelease pool and listen for closings until it drains.
 */
#include "generic/model/QVGenModelHistory.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Integer.h"
#include "engine/base/NotificationCenter.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenSystemNotifications.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Integer;
using testing_support::LogCapture;
using testing_support::TempDataDir;
using testing_support::fixturePath;
using testing_support::readWholeFile;
using testing_support::writeWholeFile;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees the queue file or the
// histories of the one before.
class QVGenModelHistoryTest : public testing::Test {
protected:
    std::string queuePath() const { return dataDir.path() + "queue.xml"; }
    // Copies the prepared file over queue.xml in the temporary directory and opens the copy, so a
    // later save changes the copy and leaves the fixture as it was.
    QVGenModelHistory* loadFixture(const std::string& name)
    {
        writeWholeFile(queuePath(), readWholeFile(fixturePath("model/" + name)));
        return QVGenModelHistory::createWithPath(queuePath());
    }
    static QVGenModelHistoryNode* marker(const char* type) { return QVGenModelHistoryNode::create(type); }
    static QVGenModelCellHistoryNode* change(int cell, int from, int to)
    {
        return QVGenModelCellHistoryNode::create(cell, Integer::create(from), Integer::create(to), nullptr);
    }
    // A group marker or a null result gives -100, an index no test here uses. A wrong undo() or
    // peek() then fails the comparison instead of crashing it.
    static int cellOf(QVGenModelHistoryNode* node)
    {
        auto* cell = dynamic_cast<QVGenModelCellHistoryNode*>(node);
        return cell ? cell->getCellIndex() : -100;
    }
    // The cast is unchecked: the value must be a non-null Integer.
    static int intOf(engine::Ref* value) { return static_cast<Integer*>(value)->getValue(); }

    // Members are destroyed in reverse order, so the data directory goes first and the pool
    // releases the histories after it. That order works because a dying history does not write its
    // queue.
    engine::AutoreleasePool pool;
    TempDataDir dataDir;
};

// A missing file is the normal first start and must not log a warning. The capture is opened
// before the history, since loading happens while it is created.
TEST_F(QVGenModelHistoryTest, NoFileGivesAnEmptyQueueAtPositionZero)
{
    LogCapture log;
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
    EXPECT_EQ(history->getPosition(), 0);
    EXPECT_EQ(history->getLength(), 0);
    EXPECT_FALSE(history->hasUndo());
    EXPECT_FALSE(history->hasRedo());
    EXPECT_FALSE(history->getNeedsSave());
    EXPECT_TRUE(log.lines().empty());
}

// Three adds give position 3, and one undo gives 2 with cell 2 still there for redo. Adding cell 3
// at position 2 drops cell 2 first, so the length is 3 again and not 4.
TEST_F(QVGenModelHistoryTest, AddAfterUndoDiscardsTheUndoneEntries)
{
    QVGenModelHistory* history = QVGenModelHistory::createWithPath({});
    history->add(change(0, -1, 1));
    history->add(change(1, -1, 1));
    history->add(change(2, -1, 1));
    ASSERT_EQ(history->getPosition(), 3);
    EXPECT_EQ(cellOf(history->undo()), 2);
    EXPECT_EQ(history->getPosition(), 2);
    EXPECT_TRUE(history->hasRedo());
    history->add(change(3, -1, 1));
    EXPECT_EQ(history->getPosition(), 3);
    EXPECT_EQ(history->getLength(), 3);
    EXPECT_EQ(cellOf(history->peek()), 3);
    EXPECT_FALSE(history->hasRedo());
}

// At either end the call returns null and the position stays. An undo that finds nothing must not
// set the needs-save flag either, or an untouched queue would be written at closing.
TEST_F(QVGenModelHistoryTest, UndoAndRedoMoveOneEntryEachAndStopAtTheEnds)
{
    QVGenModelHistory* history = QVGenModelHistory::createWithPath({});
    EXPECT_EQ(history->undo(), nullptr);
    EXPECT_FALSE(history->getNeedsSave());
    history->add(change(0, -1, 1));
    history->add(change(1, -1, 0));
    EXPECT_EQ(cellOf(history->undo()), 1);
    EXPECT_EQ(cellOf(history->undo()), 0);
    EXPECT_EQ(history->undo(), nullptr);
    // With both entries undone the position is 0: peekAfter(0) shows the entry redo() would return
    // next, while peek() looks behind the position and finds none.
    EXPECT_EQ(cellOf(history->peekAfter(0)), 0);
    EXPECT_EQ(history->peek(), nullptr);
    EXPECT_EQ(cellOf(history->redo()), 0);
    EXPECT_EQ(cellOf(history->redo()), 1);
    EXPECT_EQ(history->redo(), nullptr);
    EXPECT_EQ(history->peekAfter(0), nullptr);
}

TEST_F(QVGenModelHistoryTest, ResetMarksTheQueueChangedOnlyWhenItHeldEntries)
{
    QVGenModelHistory* history = QVGenModelHistory::createWithPath({});
    history->reset();
    EXPECT_FALSE(history->getNeedsSave());
    history->add(change(0, -1, 1));
    // The queue has no path here, yet save() clears the flag, which lets the next lines show that
    // reset() sets it again.
    history->save();
    ASSERT_FALSE(history->getNeedsSave());
    history->reset();
    EXPECT_TRUE(history->getNeedsSave());
    EXPECT_EQ(history->getLength(), 0);
    EXPECT_EQ(history->getPosition(), 0);
}

// Compares whole files, so a change in element order, attribute order or whitespace fails here.
// The undo leaves five entries with position 4, which shows that the undone entry is written too.
TEST_F(QVGenModelHistoryTest, WritesTheQueueWithItsElementAndAttributeOrder)
{
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
    history->add(marker(HISTORY_GROUP_START));
    history->add(change(2, -1, 1));
    history->add(change(3, -1, 0));
    history->add(marker(HISTORY_GROUP_END));
    history->add(change(0, -1, 1));
    history->undo();
    history->save();
    EXPECT_EQ(readWholeFile(queuePath()), readWholeFile(fixturePath("model/queue-group.xml")));
    EXPECT_FALSE(history->getNeedsSave());
}

// Loads the same file the writing test compares with, so the two together pin both directions.
// Loading must leave the flag clear, or opening a puzzle would already count as a change.
TEST_F(QVGenModelHistoryTest, ReadsBackWhatItWrote)
{
    QVGenModelHistory* history = loadFixture("queue-group.xml");
    ASSERT_EQ(history->getLength(), 5);
    EXPECT_EQ(history->getPosition(), 4);
    EXPECT_FALSE(history->getNeedsSave());
    engine::Array* entries = history->getEntries();
    EXPECT_TRUE(entries->at<QVGenModelHistoryNode>(0)->isDataType(HISTORY_GROUP_START));
    // The class attribute decides which type is built: a group marker comes back as a plain
    // history node, not as a cell node with default values.
    EXPECT_EQ(dynamic_cast<QVGenModelCellHistoryNode*>(entries->objectAtIndex(0)), nullptr);
    auto* cell = entries->at<QVGenModelCellHistoryNode>(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isDataType(HISTORY_DEFAULT));
    EXPECT_EQ(cell->getCellIndex(), 2);
    EXPECT_EQ(intOf(cell->getFromValue()), -1);
    EXPECT_EQ(intOf(cell->getToValue()), 1);
    EXPECT_EQ(cell->getData(), nullptr);
    EXPECT_TRUE(entries->at<QVGenModelHistoryNode>(3)->isDataType(HISTORY_GROUP_END));
}

TEST_F(QVGenModelHistoryTest, PositionOutsideTheQueuePutsTheCurrentPointAtTheEnd)
{
    // With three nodes, 0 to 3 are valid positions. 7 and -1 fall outside and become 3, so
    // everything counts as done. A missing or non-numeric attribute reads as 0, which is in range,
    // so everything is left to redo.
    struct Row {
        const char* attribute;
        int position;
    } rows[] = {{"position=\"7\"", 3}, {"position=\"3\"", 3}, {"position=\"-1\"", 3},
                {"position=\"1\"", 1}, {"", 0},                {"position=\"many\"", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attribute);
        std::string node = "<node dataType=\"group_start\" class=\"HistoryNode\"/>";
        writeWholeFile(queuePath(), std::string("<history ") + row.attribute + ">" + node + node + node + "</history>");
        QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
        EXPECT_EQ(history->getLength(), 3);
        EXPECT_EQ(history->getPosition(), row.position);
    }
}

TEST_F(QVGenModelHistoryTest, UnparsableFileGivesAnEmptyQueueAndAWarning)
{
    LogCapture log;
    QVGenModelHistory* history = loadFixture("queue-unparsable.xml");
    EXPECT_EQ(history->getLength(), 0);
    EXPECT_EQ(history->getPosition(), 0);
    std::string expected = "QVGenModelHistory::init -> data file " + queuePath() + " load error. ";
    bool warned = false;
    // rfind with start 0 matches only at the beginning of the message. The text after the prefix
    // comes from the parser and is left out of the check.
    for (const auto& line : log.lines())
        warned = warned || (line.priority == host::LogPriority::Warn && line.message.rfind(expected, 0) == 0);
    EXPECT_TRUE(warned);
    // Untouched until the queue changes; then replaced.
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(readWholeFile(queuePath()), readWholeFile(fixturePath("model/queue-unparsable.xml")));
    history->add(change(0, -1, 1));
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(QVGenModelHistory::createWithPath(queuePath())->getLength(), 1);
}

// The warning counts two nodes, the one of an unknown class and the one without a class. The
// element of another name is passed over without being counted.
TEST_F(QVGenModelHistoryTest, NodesOfUnknownClassAreSkippedAndMissingAttributesReadAsDefaults)
{
    LogCapture log;
    QVGenModelHistory* history = loadFixture("queue-odd-nodes.xml");
    // The cell node, and the cell node without attributes; not the node of an
    // unknown class, the one without a class, nor the element of another name.
    ASSERT_EQ(history->getLength(), 2);
    EXPECT_EQ(history->getPosition(), 2);
    auto* bare = history->getEntries()->at<QVGenModelCellHistoryNode>(1);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getDataType()->str(), "");
    EXPECT_EQ(bare->getCellIndex(), 0);
    EXPECT_EQ(intOf(bare->getFromValue()), 0);
    EXPECT_EQ(intOf(bare->getToValue()), 0);
    EXPECT_TRUE(log.contains(host::LogPriority::Warn, "QVGenModelHistory::init -> data file " + queuePath() +
                                                          ": 2 node(s) of unknown class skipped"));
}

// Called directly, decoding returns false and names the first attribute it misses. The cell index
// is read before fromValue, so the node already holds 4 when it fails: a failed node may be partly
// filled.
TEST_F(QVGenModelHistoryTest, NodeDecodingReportsTheMissingAttribute)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("node");
    element.append_attribute("dataType") = "default";
    element.append_attribute("cellIndex") = 4;
    element.append_attribute("toValue") = 1;
    engine::String* error = nullptr;
    auto* node = QVGenModelCellHistoryNode::create(HISTORY_DEFAULT);
    EXPECT_FALSE(node->initWithCoder(element, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/model/QVGenModelCellHistoryNode::initWithCoder: fromValue empty");
    EXPECT_EQ(node->getCellIndex(), 4);

    pugi::xml_node plain = document.append_child("node");
    // Cleared so that the next check cannot pass on the message left by the first node.
    error = nullptr;
    EXPECT_FALSE(QVGenModelHistoryNode::create("x")->initWithCoder(plain, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->str(), "generic/model/QVGenModelHistoryNode::initWithCoder: dataType empty");
}

TEST_F(QVGenModelHistoryTest, PayloadIsKeptAndWrittenBackAsItIs)
{
    QVGenModelHistory* history = loadFixture("queue-payload.xml");
    auto* cell = history->getEntries()->at<QVGenModelCellHistoryNode>(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getData(), nullptr);
    EXPECT_STREQ(cell->getData()->getObjectNode().attribute("colour").value(), "red");
    // Without the removal the comparison could pass on the copy that loadFixture put there.
    // Nothing has changed since the load, so this also shows that a direct save() writes without
    // needing a change.
    std::filesystem::remove(queuePath());
    history->save();
    EXPECT_EQ(readWholeFile(queuePath()), readWholeFile(fixturePath("model/queue-payload.xml")));
}

// Both closing notifications lead to a save, but only when the flag is set. The first one finds an
// unchanged queue and must not even create the file.
TEST_F(QVGenModelHistoryTest, ClosingWritesOnlyAChangedQueue)
{
    auto& center = engine::NotificationCenter::shared();
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(queuePath());
    center.postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_FALSE(std::filesystem::exists(queuePath()));

    history->add(change(0, -1, 1));
    center.postNotification(NOTIFY_SYSTEM_PUZZLE_CLOSING);
    EXPECT_EQ(QVGenModelHistory::createWithPath(queuePath())->getLength(), 1);
    EXPECT_FALSE(history->getNeedsSave());

    // An undo changes the position alone, and that is enough to need a save. The history re-read
    // above is still in the pool and hears this closing too, but being unchanged it does not write
    // its old position back.
    history->undo();
    center.postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_EQ(QVGenModelHistory::createWithPath(queuePath())->getPosition(), 0);
}

// The flag stays set after a failed write, and that is what makes the next closing try again. Once
// the blocking file is gone, the save creates the directory itself.
TEST_F(QVGenModelHistoryTest, FailedWriteIsLoggedAndTriedAgainAtTheNextClosing)
{
    // A file where the puzzle's directory should be makes every write fail.
    std::string directory = dataDir.path() + "puzzle";
    std::string path = directory + "/queue.xml";
    writeWholeFile(directory, "in the way");
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
    history->add(change(0, -1, 1));
    {
        LogCapture log;
        engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
        EXPECT_TRUE(log.contains(host::LogPriority::Warn,
                                 "QVGenModelHistory::save -> data file " + path + " write error: Not a directory"));
    }
    EXPECT_TRUE(history->getNeedsSave());
    EXPECT_EQ(readWholeFile(directory), "in the way");
    std::filesystem::remove(directory);
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_FALSE(history->getNeedsSave());
    EXPECT_EQ(QVGenModelHistory::createWithPath(path)->getLength(), 1);
}

TEST_F(QVGenModelHistoryTest, NeverWritesOutsideTheWritablePath)
{
    TempDataDir elsewhere;
    std::string outside = dataDir.path() + "queue.xml";
    // `elsewhere` is now the writable path; the history's file is not in it.
    LogCapture log;
    QVGenModelHistory* history = QVGenModelHistory::createWithPath(outside);
    history->add(change(0, -1, 1));
    // The refused save keeps the flag set, so the change still counts as unsaved.
    history->save();
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(history->getNeedsSave());
}

// The inner pool holds the history and destroys it at the end of the block. If it stayed
// registered, the closing would call a dead object; the unsaved change is dropped with it.
TEST_F(QVGenModelHistoryTest, DestroyedHistoryStopsObservingTheClosings)
{
    {
        engine::AutoreleasePool inner;
        QVGenModelHistory::createWithPath(queuePath())->add(change(0, -1, 1));
    }
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING);
    EXPECT_FALSE(std::filesystem::exists(queuePath()));
}

// The old file lies directly in the data directory, named by the puzzle id plus ".history". An id
// with a path step in it and an id without a file must both return quietly.
TEST_F(QVGenModelHistoryTest, ClearHistoryForPuzzleRemovesTheOldHistoryFile)
{
    std::string old = dataDir.path() + "abc0101.history";
    writeWholeFile(old, "x");
    QVGenModelHistory::clearHistoryForPuzzle("abc0101");
    EXPECT_FALSE(std::filesystem::exists(old));
    QVGenModelHistory::clearHistoryForPuzzle("../abc0101");
    QVGenModelHistory::clearHistoryForPuzzle("missing");
}

} // namespace
