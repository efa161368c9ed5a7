/*
 * Keeps undo and redo entries in one array, split by a position, and stores both in an XML file.
 * Construction registers for the closing notifications and loads the file; undo and redo then only
 * move the position, while add inserts at it and cuts off what follows. A running byte count lets
 * the oldest groups be dropped when the file would pass its cap. Changes set needsSave_, which the
 * closing handler checks before it writes and a successful save clears.
 */
#include "generic/model/QVGenModelHistory.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatFileText.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/Log.h"
#include "host/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char* logTag() { return QVAppUtils::getLogTag(); }

// What the declaration, the top element and its end take in the file,
// generously: the rest is the nodes.
constexpr std::size_t fileFrameBytes = 256;

// The printer can deliver its output in several pieces, hence the append. The text is kept rather
// than just counted because its size is taken after the UTF-8 pass.
class CountingWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

} // namespace

QVGenModelHistory* QVGenModelHistory::create() { return createWithPath(mainPuzzleQueuePath()); }

QVGenModelHistory* QVGenModelHistory::createWithPath(std::string path)
{
    return engine::autoreleased(new QVGenModelHistory(std::move(path)));
}

QVGenModelHistory::QVGenModelHistory(std::string path) : path_(std::move(path)) { init(); }

// init registers this object by its raw pointer, so the observers have to go with it, or a later
// closing would call into a destroyed history.
QVGenModelHistory::~QVGenModelHistory() { engine::NotificationCenter::shared().removeAllObservers(this); }

bool QVGenModelHistory::init()
{
    auto& center = engine::NotificationCenter::shared();
    center.addObserver(this, &QVGenModelHistory::onClosing, NOTIFY_SYSTEM_APP_CLOSING);
    center.addObserver(this, &QVGenModelHistory::onClosing, NOTIFY_SYSTEM_PUZZLE_CLOSING);
    load();
    // load leaves entries_ null when there is no path, no file or no readable content. The other
    // methods use the array without a check, so an empty one is put in place here.
    if (!entries_) {
        entries_ = engine::Array::create();
        position_ = 0;
        encodedBytes_ = 0;
    }
    // load can set the mark when it drops entries to fit the cap. Clearing it last means that
    // loading alone does not lead to a write at closing.
    needsSave_ = false;
    return true;
}

void QVGenModelHistory::load()
{
    if (path_.empty())
        return;
    engine::FileReadResult read = engine::FileUtils::shared().readDataFile(path_);
    // A missing file is no error, so unlike a failed read it is not logged.
    if (read.status == engine::FileStatus::missing)
        return;
    if (!read) {
        host::log(host::LogPriority::Warn, logTag(), "QVGenModelHistory::init -> data file %s load error. %s",
                  path_.c_str(), read.error.c_str());
        return;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(read.contents.data(), read.contents.size());
    if (!result) {
        host::log(host::LogPriority::Warn, logTag(), "QVGenModelHistory::init -> data file %s load error. %s",
                  path_.c_str(), result.description());
        return;
    }
    pugi::xml_node top = document.document_element();
    engine::RefPtr<engine::Array> entries = engine::Array::create();
    int skipped = 0;
    for (pugi::xml_node element : top.children("node")) {
        QVGenModelHistoryNode* node = decodeHistoryNode(element, nullptr);
        if (node)
            entries->addObject(node);
        else
            ++skipped;
    }
    if (skipped > 0)
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenModelHistory::init -> data file %s: %d node(s) of unknown class skipped", path_.c_str(),
                  skipped);
    // Read as a wide integer so that a huge number is not cut down before the range test. With 5
    // entries, position 3 is kept, while 5, 9 and -2 all become 5, the end of the queue. A missing
    // attribute gives 0.
    long long position = top.attribute("position").as_llong(0);
    entries_ = entries;
    position_ = position >= 0 && position < entries_->count() ? static_cast<int>(position) : entries_->count();
    countEncodedBytes();
    keepWithinFileCap();
}

// The size is not stored with the entry but worked out again on each call. An entry must therefore
// encode the same way for as long as it is queued: otherwise a removal would subtract a different
// number than was added, and the unsigned total could wrap round.
std::size_t QVGenModelHistory::encodedBytesOf(QVGenModelHistoryNode* node)
{
    // The node exactly as save writes it: one level deep, as valid UTF-8.
    pugi::xml_document scratch;
    pugi::xml_node element = scratch.append_child("node");
    encodeHistoryNode(node, element);
    CountingWriter writer;
    element.print(writer, "\t", pugi::format_default, pugi::encoding_utf8, 1);
    return host::toValidUtf8(writer.text).size();
}

void QVGenModelHistory::countEncodedBytes()
{
    encodedBytes_ = 0;
    // The cast is unchecked, so the array may hold nothing but history nodes; this also binds
    // callers of replaceEntries.
    for (const auto& entry : *entries_)
        encodedBytes_ += encodedBytesOf(static_cast<QVGenModelHistoryNode*>(entry.get()));
}

void QVGenModelHistory::setMaxFileBytes(std::size_t bytes)
{
    maxFileBytes_ = bytes;
    keepWithinFileCap();
}

void QVGenModelHistory::keepWithinFileCap()
{
    // This test uses the full cap, the loop below the lower target. With a cap of 8000, entries of
    // 7744 bytes still fit beside the 256 for the frame; at 7745 dropping starts and goes on until
    // at most 6744 bytes are left or the queue is empty.
    if (encodedBytes_ + fileFrameBytes <= maxFileBytes_)
        return;
    // Whole groups go, oldest first, until an eighth of the cap is free, so
    // that a long game drops a batch now and then rather than one group on
    // every move. Memory and file then agree: what can be undone now can be
    // undone after a restart.
    std::size_t target = maxFileBytes_ - maxFileBytes_ / 8;
    int count = entries_->count();
    int dropped = 0;
    std::size_t bytes = encodedBytes_;
    while (dropped < count && bytes + fileFrameBytes > target) {
        int end = dropped + 1;
        auto* first = entries_->at<QVGenModelHistoryNode>(dropped);
        // A plain entry is dropped alone, a group start together with everything up to its
        // matching end, so that no half group stays behind. For start, change, start, change, end,
        // end the depth runs 1, 1, 2, 2, 1, 0 and all six go. A group that is never closed reaches
        // to the end of the queue.
        if (first->isDataType(HISTORY_GROUP_START)) {
            for (int depth = 1; end < count && depth > 0; ++end) {
                auto* node = entries_->at<QVGenModelHistoryNode>(end);
                if (node->isDataType(HISTORY_GROUP_START))
                    ++depth;
                else if (node->isDataType(HISTORY_GROUP_END))
                    --depth;
            }
        }
        for (int i = dropped; i < end; ++i)
            bytes -= encodedBytesOf(entries_->at<QVGenModelHistoryNode>(i));
        dropped = end;
    }
    engine::RefPtr<engine::Array> kept = engine::Array::createWithCapacity(count - dropped);
    for (int i = dropped; i < count; ++i)
        kept->addObject(entries_->objectAtIndex(i));
    // The array itself is replaced, so a pointer taken from getEntries earlier no longer refers to
    // the queue.
    entries_ = kept;
    // Keeps the position on the same entry: with 4 dropped, 6 becomes 2. If the position lay
    // inside the dropped part, it becomes 0 and there is nothing left to undo.
    position_ = std::max(0, position_ - dropped);
    encodedBytes_ = bytes;
    needsSave_ = true;
    if (!capWarned_) {
        capWarned_ = true;
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenModelHistory -> queue %s reached the file limit of %zu bytes: the oldest changes are dropped",
                  path_.c_str(), maxFileBytes_);
    }
}

QVGenModelHistoryNode* QVGenModelHistory::decodeHistoryNode(pugi::xml_node element, engine::String** error)
{
    std::string_view kind = element.attribute("class").value();
    QVGenModelHistoryNode* node = nullptr;
    if (kind == "CellHistoryNode")
        node = QVGenModelCellHistoryNode::create(HISTORY_DEFAULT);
    else if (kind == "HistoryNode")
        node = QVGenModelHistoryNode::create(HISTORY_DEFAULT);
    else
        return nullptr;
    // A node with missing attributes still enters the queue with defaults;
    // the board checks the whole queue against its cells later.
    node->initWithCoder(element, error);
    return node;
}

bool QVGenModelHistory::encodeHistoryNode(QVGenModelHistoryNode* node, pugi::xml_node element)
{
    node->encodeWithCoder(element);
    // These names must match the ones decodeHistoryNode accepts. Another node class would need a
    // branch in both methods, or it would be stored as a plain HistoryNode and read back as one.
    bool isCell = dynamic_cast<QVGenModelCellHistoryNode*>(node) != nullptr;
    element.append_attribute("class") = isCell ? "CellHistoryNode" : "HistoryNode";
    return true;
}

void QVGenModelHistory::add(QVGenModelHistoryNode* node)
{
    if (!node)
        return;
    // With a, b, c and position 1, adding x gives a, x, b, c and position 2, and trim then leaves
    // a, x. The position has to move before trim runs, or x would be cut off as well.
    entries_->insertObject(node, position_);
    ++position_;
    encodedBytes_ += encodedBytesOf(node);
    trim();
    needsSave_ = true;
    keepWithinFileCap();
}

void QVGenModelHistory::trim()
{
    if (position_ >= entries_->count())
        return;
    // Emptying everything sets the count straight to 0, which saves encoding each entry again just
    // to subtract its size. The loop below then finds nothing to do.
    if (position_ == 0) {
        entries_->removeAllObjects();
        encodedBytes_ = 0;
    }
    while (entries_->count() > position_) {
        // The size is taken first, because the removal may release the entry.
        encodedBytes_ -= encodedBytesOf(static_cast<QVGenModelHistoryNode*>(entries_->lastObject()));
        entries_->removeLastObject();
    }
    needsSave_ = true;
}

bool QVGenModelHistory::hasUndo() const { return entries_ && position_ > 0; }

QVGenModelHistoryNode* QVGenModelHistory::undo()
{
    if (!hasUndo())
        return nullptr;
    needsSave_ = true;
    // The entry stays in the array so that redo can return it. From position 3, undo gives entry 2
    // and leaves position 2; redo gives entry 2 again and goes back to 3.
    --position_;
    return entries_->at<QVGenModelHistoryNode>(position_);
}

bool QVGenModelHistory::hasRedo() const { return entries_ && position_ < entries_->count(); }

QVGenModelHistoryNode* QVGenModelHistory::redo()
{
    if (!hasRedo())
        return nullptr;
    needsSave_ = true;
    return entries_->at<QVGenModelHistoryNode>(position_++);
}

void QVGenModelHistory::reset()
{
    // With the position at 0, every entry counts as later and trim removes them all. On an empty
    // queue trim returns at once and the changed mark stays as it was.
    position_ = 0;
    trim();
}

QVGenModelHistoryNode* QVGenModelHistory::peek() const { return peekAfter(-1); }

QVGenModelHistoryNode* QVGenModelHistory::peekAfter(int offset) const
{
    // The wider type keeps a large offset from overflowing the sum. Offset 0 is the entry redo
    // would return, and -1 the one undo would return.
    long long index = static_cast<long long>(position_) + offset;
    if (index < 0 || index >= getLength())
        return nullptr;
    return entries_->at<QVGenModelHistoryNode>(static_cast<int>(index));
}

void QVGenModelHistory::replaceEntries(engine::Array* entries, int position)
{
    // The given array becomes the queue itself, so later adds and trims change it for anyone else
    // who holds it.
    entries_ = entries ? entries : engine::Array::create();
    position_ = std::clamp(position, 0, entries_->count());
    needsSave_ = true;
    countEncodedBytes();
    keepWithinFileCap();
}

void QVGenModelHistory::keepInMemoryOnly()
{
    path_.clear();
}

int QVGenModelHistory::getLength() const { return entries_ ? entries_->count() : 0; }

void QVGenModelHistory::save()
{
    // Also the case after keepInMemoryOnly. The mark is cleared although nothing is written, so
    // the queue no longer counts as changed.
    if (path_.empty()) {
        needsSave_ = false;
        return;
    }
    pugi::xml_document document;
    pugi::xml_node top = document.append_child("history");
    top.append_attribute("position") = position_;
    for (const auto& entry : *entries_)
        encodeHistoryNode(static_cast<QVGenModelHistoryNode*>(entry.get()), top.append_child("node"));
    engine::FileWriteResult written = engine::FileUtils::shared().writeDataFile(path_, formatFileText(document));
    if (!written) {
        // The old file stays as it was; the queue stays marked so that the
        // next closing tries again.
        host::log(host::LogPriority::Warn, logTag(), "QVGenModelHistory::save -> data file %s write error: %s",
                  path_.c_str(), written.error.c_str());
        return;
    }
    needsSave_ = false;
}

void QVGenModelHistory::onClosing(engine::Ref*)
{
    // Both closing notifications lead here. After a successful write the mark is clear, so the
    // second one does not write an unchanged queue again.
    if (needsSave_)
        save();
}

void QVGenModelHistory::clearHistoryForPuzzle(std::string_view puzzleId)
{
    // The identifier becomes part of a file name, so it is checked before a path is built from it.
    if (!engine::isSafePathComponent(puzzleId))
        return;
    std::string path = engine::FileUtils::shared().getWritablePath() + std::string(puzzleId) + ".history";
    // With an error code these calls report failure without throwing. The code is not looked at,
    // so a file that cannot be removed, or a directory that is not empty, stays without notice.
    std::error_code error;
    if (std::filesystem::exists(path, error))
        std::filesystem::remove(path, error);
}
