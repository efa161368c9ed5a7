#pragma once

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

#include <cstdint>
#include <string>
#include <pugixml.hpp>

class QVGenFormatData;
class QVGenFormatHeader;
class QVGenFormatPuzzle;
class QVGenFormatSave;
class QVGenModelBoard;

// Keys of the parameter dictionary that opens a puzzle (string values).
extern const char* const PUZZLE_PARAM_CAF_XML;  // "cafXml": path of the puzzle file
extern const char* const PUZZLE_PARAM_SAVE_XML; // "gameXml": path of the save file
extern const char* const PUZZLE_PARAM_CAF_ID;   // "caf": the puzzle identifier

// The open puzzle: its puzzle file and save file, the records read from
// them, its board model and its play clock.
//
// One document is current at a time, the main puzzle. It observes the
// board's changes (to run its clock and note that a save is due) and the
// application's closing notifications, on which it writes the save file.
//
// Files: the puzzle file is read from the path given. The save is read and
// written only inside the writable path (a link leading out of it counts as
// no save), atomically, and only when the puzzle identifier (when one is
// given) can safely name a directory. Otherwise nothing is written and an
// error is logged. A save that exists but cannot be read (too large, not a
// regular file, not XML at all) is moved aside as "save.xml.unreadable-N"
// before the puzzle opens, so the save written at closing never replaces
// the player's progress; when even that fails, no save is written.
class QVGenPuzzle : public engine::Ref {
public:
    QVGenPuzzle();
    ~QVGenPuzzle() override;
    // Autoreleased; empty until injectParams.
    static QVGenPuzzle* create();

    // The current document; null at start and after releaseMainPuzzle.
    static QVGenPuzzle* mainPuzzle();
    // Lets go of the main puzzle, then makes a new document the main puzzle
    // (kept by the process) and fills it from `params`. The previous
    // document's progress is not written here. Returns the new document.
    static QVGenPuzzle* loadPuzzle(engine::Dictionary* params);
    // Lets go of the main puzzle without writing anything (shutdown, tests).
    static void releaseMainPuzzle();

    // Null before injectParams (or when no factory was installed).
    virtual QVGenFormatPuzzle* getPuzzleType() const;
    virtual QVGenFormatSave* getSaveType() const;
    virtual QVGenModelBoard* getBoard() const;
    virtual bool getIsSolved() const;
    virtual bool getIsNeedSave() const;
    // The parsed puzzle file; empty when it could not be read.
    virtual pugi::xml_document& getPuzzleCaf();
    // The parsed save; empty when there was none or it belonged to another
    // puzzle; rebuilt by getSavedPuzzle.
    virtual pugi::xml_document& getPuzzleSave();
    // The identifier given, else "caf.xml"; null before injectParams.
    virtual engine::String* getCafID() const;
    // From the puzzle file's header; null when absent.
    virtual engine::String* getFamily() const;
    virtual engine::String* getVariant() const;
    virtual engine::String* getModel() const;
    virtual engine::String* getSerialNumber() const;
    virtual bool getPlayTimePaused() const;
    // Stops or starts the play clock; posts "puzzle_pauseChanged" when the
    // state changes.
    virtual void setPlayTimePaused(bool paused);

    // Reads the puzzle file and the save, creates the records and the board
    // through the shared factory, and starts observing. A missing or broken
    // puzzle file is logged and gives a board of 0 by 0; a broken save, or
    // one of another puzzle, is logged and ignored.
    void injectParams(engine::Dictionary* params);
    // Rebuilds the save document from the board and returns it. A cleared
    // board saves no cells and a play time of 0.
    pugi::xml_document& getSavedPuzzle();
    // Clock and save-flag bookkeeping; `payload` is the model's update
    // notification, whose name tells the kind of change.
    void onPuzzleChanged(engine::Ref* payload);
    // Writes the save file (see the class comment for where).
    void onPuzzleClosed(engine::Ref* payload);

    // Seconds played: the total so far while paused or solved, else the
    // total plus the time since the clock last started.
    std::int64_t getPlayTime() const;
    // family + variant + serialNumber, nothing between them. Empty when one
    // of them is missing or longer than 100 characters. Autoreleased.
    engine::String* getPuzzleId() const;
    // The puzzle record's parts; null before injectParams.
    QVGenFormatHeader* getHeader() const;
    QVGenFormatData* getData() const;
    // Null before injectParams.
    engine::String* getSavePath() const;
    // Whether the puzzle record read the puzzle file without failure.
    bool getIsPuzzleRead() const;

private:
    void handleChange(const char* name);
    void observe();
    // Reads the save into puzzleSave_ (left empty when there is none or it
    // cannot be read), after clearing the directory of unfinished writes.
    void readSaveFile(const std::string& path);
    void warnOfMissingSavedRows() const;
    static std::int64_t now();

    engine::RefPtr<QVGenFormatPuzzle> puzzleType_;
    engine::RefPtr<QVGenFormatSave> saveType_;
    engine::RefPtr<QVGenModelBoard> board_;
    bool isSolved_ = false;
    bool isNeedSave_ = false;
    pugi::xml_document puzzleCaf_;
    pugi::xml_document puzzleSave_;
    engine::RefPtr<engine::String> cafID_;
    engine::RefPtr<engine::String> family_;
    engine::RefPtr<engine::String> variant_;
    engine::RefPtr<engine::String> model_;
    engine::RefPtr<engine::String> serialNumber_;
    bool playTimePaused_ = false;
    std::int64_t playTimeTotal_ = 0;
    std::int64_t playTimeStart_ = 0;
    engine::RefPtr<engine::String> savePath_;
    // False when the identifier given cannot name a directory: then no save
    // is read or written for this document.
    bool isSafeId_ = true;
    // The save file could neither be read nor moved aside: it must not be
    // overwritten.
    bool isSaveFileKept_ = false;
    // A document whose puzzle file did not read has a board without cells;
    // writing its save would replace the player's progress with nothing.
    bool isPuzzleRead_ = false;
};
