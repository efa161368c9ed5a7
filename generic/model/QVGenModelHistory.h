#pragma once

#include "engine/base/Array.h"
#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

class QVGenModelHistoryNode;

// The undo/redo queue of one board: entries, oldest first, and a position.
// Entries before the position can be undone, those from it on redone. The
// board interprets groups; this class keeps the list, the position and
// whether they changed since the queue file was read or written.
//
// The queue lives in the puzzle's "queue.xml". It is read when the history is
// made and written on "systemAppClosing" and "systemPuzzleClosing" when it
// changed, atomically, so a crash mid-write leaves the old file.
//
// The file reader refuses files over FileUtils::maxReadBytes, so the queue
// is held, in memory and in its file alike, to what fits in such a file: when
// a change (or a loaded file) would pass the cap, the oldest whole groups are
// dropped, with one warning per queue. Undo reaches as far back after a
// restart as before it.
class QVGenModelHistory : public engine::Ref {
public:
    // The queue of the main puzzle. Without a main puzzle, or when its
    // directory cannot be named safely, the queue lives in memory only.
    // Autoreleased.
    static QVGenModelHistory* create();
    // The queue of the given file; an empty path keeps it in memory only.
    // Autoreleased.
    static QVGenModelHistory* createWithPath(std::string path);
    ~QVGenModelHistory() override;

    virtual int getPosition() const { return position_; }
    // A new entry from a `node` element; null (and nothing in `error`) when
    // its `class` is neither "CellHistoryNode" nor "HistoryNode". An entry
    // with missing attributes is still made, with defaults. Autoreleased.
    virtual QVGenModelHistoryNode* decodeHistoryNode(pugi::xml_node element, engine::String** error);
    // Writes the entry's attributes into a `node` element, `class` last.
    virtual bool encodeHistoryNode(QVGenModelHistoryNode* node, pugi::xml_node element);

    // Inserts at the position, moves past it and drops every later entry.
    void add(QVGenModelHistoryNode* node);
    // Drops every entry from the position on.
    void trim();
    bool hasUndo() const;
    // Steps back and returns the entry stepped over; null when at the start.
    QVGenModelHistoryNode* undo();
    bool hasRedo() const;
    // Returns the entry at the position and steps past it; null at the end.
    QVGenModelHistoryNode* redo();
    // Empties the queue.
    void reset();
    // The entry just before the position; null when none.
    QVGenModelHistoryNode* peek() const;
    // The entry at position + offset; null outside the queue.
    QVGenModelHistoryNode* peekAfter(int offset) const;
    int getLength() const;
    // Writes the queue file. A failed write keeps the old file, is logged,
    // and leaves the queue marked as changed so the next closing tries again.
    void save();
    // Writes the file when the queue changed.
    void onClosing(engine::Ref* payload);

    // Puts `entries` (oldest first) in place of the queue, with the position
    // held inside 0 to their count; the queue counts as changed.
    void replaceEntries(engine::Array* entries, int position);
    // From now on nothing is written to the queue file, whatever changes:
    // for a board that could not be built, whose queue must stay as it was.
    void keepInMemoryOnly();

    // The largest file the queue may write; the oldest groups are dropped
    // as soon as the queue would not fit. Tests lower it.
    void setMaxFileBytes(std::size_t bytes);
    std::size_t getMaxFileBytes() const { return maxFileBytes_; }
    static constexpr std::size_t defaultMaxFileBytes = engine::FileUtils::maxReadBytes;

    bool getNeedsSave() const { return needsSave_; }
    const std::string& getPath() const { return path_; }
    // The entries, oldest first (never null).
    engine::Array* getEntries() const { return entries_; }

    // Removes "<writable path><id>.history" (a file or an empty directory)
    // when it exists; an unsafe identifier removes nothing.
    static void clearHistoryForPuzzle(std::string_view puzzleId);
    // "<data dir of the main puzzle>/queue.xml"; empty without a main puzzle
    // or a safe directory.
    static std::string mainPuzzleQueuePath();

private:
    explicit QVGenModelHistory(std::string path);
    bool init();
    void load();
    // Bytes the entry takes in the file.
    std::size_t encodedBytesOf(QVGenModelHistoryNode* node);
    void countEncodedBytes();
    void keepWithinFileCap();

    std::string path_;
    int position_ = -1;
    engine::RefPtr<engine::Array> entries_;
    bool needsSave_ = false;
    // The bytes the entries take in the file, kept up to date by every
    // change of the entries.
    std::size_t encodedBytes_ = 0;
    std::size_t maxFileBytes_ = defaultMaxFileBytes;
    bool capWarned_ = false;
};
