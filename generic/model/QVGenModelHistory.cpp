#include "generic/model/QVGenModelHistory.h"

#include "app/utils/QVAppUtils.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatFileText.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

const char* logTag() { return QVAppUtils::getLogTag(); }

} // namespace

QVGenModelHistory* QVGenModelHistory::create() { return createWithPath(mainPuzzleQueuePath()); }

QVGenModelHistory* QVGenModelHistory::createWithPath(std::string path)
{
    return engine::autoreleased(new QVGenModelHistory(std::move(path)));
}

QVGenModelHistory::QVGenModelHistory(std::string path) : path_(std::move(path)) { init(); }

QVGenModelHistory::~QVGenModelHistory() { engine::NotificationCenter::shared().removeAllObservers(this); }

bool QVGenModelHistory::init()
{
    auto& center = engine::NotificationCenter::shared();
    center.addObserver(this, &QVGenModelHistory::onClosing, NOTIFY_SYSTEM_APP_CLOSING);
    center.addObserver(this, &QVGenModelHistory::onClosing, NOTIFY_SYSTEM_PUZZLE_CLOSING);
    load();
    if (!entries_) {
        entries_ = engine::Array::create();
        position_ = 0;
    }
    needsSave_ = false;
    return true;
}

void QVGenModelHistory::load()
{
    auto& files = engine::FileUtils::shared();
    if (path_.empty() || !files.isFileExist(path_))
        return;
    std::optional<std::string> text = files.readFile(path_);
    if (!text) {
        host::log(host::LogPriority::Warn, logTag(), "QVGenModelHistory::init -> data file %s load error. %s",
                  path_.c_str(), "unreadable or too large");
        return;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(text->data(), text->size());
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
    long long position = top.attribute("position").as_llong(0);
    entries_ = entries;
    position_ = position >= 0 && position < entries_->count() ? static_cast<int>(position) : entries_->count();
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
    bool isCell = dynamic_cast<QVGenModelCellHistoryNode*>(node) != nullptr;
    element.append_attribute("class") = isCell ? "CellHistoryNode" : "HistoryNode";
    return true;
}

void QVGenModelHistory::add(QVGenModelHistoryNode* node)
{
    if (!node)
        return;
    entries_->insertObject(node, position_);
    ++position_;
    trim();
    needsSave_ = true;
}

void QVGenModelHistory::trim()
{
    if (position_ >= entries_->count())
        return;
    while (entries_->count() > position_)
        entries_->removeLastObject();
    needsSave_ = true;
}

bool QVGenModelHistory::hasUndo() const { return entries_ && position_ > 0; }

QVGenModelHistoryNode* QVGenModelHistory::undo()
{
    if (!hasUndo())
        return nullptr;
    needsSave_ = true;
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
    position_ = 0;
    trim();
}

QVGenModelHistoryNode* QVGenModelHistory::peek() const { return peekAfter(-1); }

QVGenModelHistoryNode* QVGenModelHistory::peekAfter(int offset) const
{
    long long index = static_cast<long long>(position_) + offset;
    if (index < 0 || index >= getLength())
        return nullptr;
    return entries_->at<QVGenModelHistoryNode>(static_cast<int>(index));
}

void QVGenModelHistory::replaceEntries(engine::Array* entries, int position)
{
    entries_ = entries ? entries : engine::Array::create();
    position_ = std::clamp(position, 0, entries_->count());
    needsSave_ = true;
}

void QVGenModelHistory::keepInMemoryOnly()
{
    path_.clear();
}

int QVGenModelHistory::getLength() const { return entries_ ? entries_->count() : 0; }

void QVGenModelHistory::save()
{
    if (path_.empty()) {
        needsSave_ = false;
        return;
    }
    pugi::xml_document document;
    pugi::xml_node top = document.append_child("history");
    top.append_attribute("position") = position_;
    for (const auto& entry : *entries_)
        encodeHistoryNode(static_cast<QVGenModelHistoryNode*>(entry.get()), top.append_child("node"));
    auto& files = engine::FileUtils::shared();
    if (!files.isInsideWritablePath(path_) || !files.writeFileAtomically(path_, formatFileText(document))) {
        // The old file stays as it was; the queue stays marked so that the
        // next closing tries again.
        host::log(host::LogPriority::Warn, logTag(), "QVGenModelHistory::save -> data file %s write error",
                  path_.c_str());
        return;
    }
    needsSave_ = false;
}

void QVGenModelHistory::onClosing(engine::Ref*)
{
    if (needsSave_)
        save();
}

void QVGenModelHistory::clearHistoryForPuzzle(std::string_view puzzleId)
{
    if (!engine::isSafePathComponent(puzzleId))
        return;
    std::string path = engine::FileUtils::shared().getWritablePath() + std::string(puzzleId) + ".history";
    std::error_code error;
    if (std::filesystem::exists(path, error))
        std::filesystem::remove(path, error);
}
