#include "generic/model/QVGenPuzzle.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/NotificationCenter.h"
#include "generic/format/QVGenFormatFileText.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/Log.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

const char* const PUZZLE_PARAM_CAF_XML = "cafXml";
const char* const PUZZLE_PARAM_SAVE_XML = "gameXml";
const char* const PUZZLE_PARAM_CAF_ID = "caf";

namespace {

// Heap-held and never destroyed by static destruction: the document owns
// objects that observe the notification center, which may already be gone
// by then. releaseMainPuzzle lets go of it in an orderly way.
engine::RefPtr<QVGenPuzzle>& mainPuzzleHolder()
{
    static auto* holder = new engine::RefPtr<QVGenPuzzle>();
    return *holder;
}

// The family name is kept by QVAppUtils for the process (or, when the host
// lacks it, is an autoreleased empty string that outlives the log call).
const char* logTag() { return QVAppUtils::getLogTag(); }

// The string value under `key`; null when absent or not a string.
engine::String* stringParam(engine::Dictionary* params, const char* key)
{
    return params ? params->objectForKeyAs<engine::String>(key) : nullptr;
}

engine::String* attributeOrNull(pugi::xml_node node, const char* name)
{
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? engine::String::create(attribute.value()) : nullptr;
}

const char* textOf(const engine::String* error) { return error ? error->getCString() : ""; }

// Reads and parses a whole file. False when it is missing or unreadable.
bool loadDocument(const std::string& path, pugi::xml_document& document, pugi::xml_parse_result& result)
{
    std::optional<std::string> contents = engine::FileUtils::shared().readFile(path);
    if (!contents)
        return false;
    result = document.load_buffer(contents->data(), contents->size(), pugi::parse_default, pugi::encoding_utf8);
    return true;
}

} // namespace

QVGenPuzzle::QVGenPuzzle() = default;

QVGenPuzzle::~QVGenPuzzle()
{
    // The main puzzle holder owns its document, so it no longer points here
    // once this runs; only the observations are left to undo.
    engine::NotificationCenter::shared().removeAllObservers(this);
}

QVGenPuzzle* QVGenPuzzle::create() { return engine::autoreleased(new QVGenPuzzle()); }

QVGenPuzzle* QVGenPuzzle::mainPuzzle() { return mainPuzzleHolder(); }

QVGenPuzzle* QVGenPuzzle::loadPuzzle(engine::Dictionary* params)
{
    mainPuzzleHolder() = nullptr;
    engine::RefPtr<QVGenPuzzle> puzzle = engine::makeRef<QVGenPuzzle>();
    mainPuzzleHolder() = puzzle;
    puzzle->injectParams(params);
    return puzzle;
}

void QVGenPuzzle::releaseMainPuzzle() { mainPuzzleHolder() = nullptr; }

QVGenFormatPuzzle* QVGenPuzzle::getPuzzleType() const { return puzzleType_; }
QVGenFormatSave* QVGenPuzzle::getSaveType() const { return saveType_; }
QVGenModelBoard* QVGenPuzzle::getBoard() const { return board_; }
bool QVGenPuzzle::getIsSolved() const { return isSolved_; }
bool QVGenPuzzle::getIsNeedSave() const { return isNeedSave_; }
pugi::xml_document& QVGenPuzzle::getPuzzleCaf() { return puzzleCaf_; }
pugi::xml_document& QVGenPuzzle::getPuzzleSave() { return puzzleSave_; }
engine::String* QVGenPuzzle::getCafID() const { return cafID_; }
engine::String* QVGenPuzzle::getFamily() const { return family_; }
engine::String* QVGenPuzzle::getVariant() const { return variant_; }
engine::String* QVGenPuzzle::getModel() const { return model_; }
engine::String* QVGenPuzzle::getSerialNumber() const { return serialNumber_; }
bool QVGenPuzzle::getPlayTimePaused() const { return playTimePaused_; }
engine::String* QVGenPuzzle::getSavePath() const { return savePath_; }
bool QVGenPuzzle::getIsPuzzleRead() const { return isPuzzleRead_; }

QVGenFormatHeader* QVGenPuzzle::getHeader() const { return puzzleType_ ? puzzleType_->getHeader() : nullptr; }
QVGenFormatData* QVGenPuzzle::getData() const { return puzzleType_ ? puzzleType_->getData() : nullptr; }

std::int64_t QVGenPuzzle::now() { return static_cast<std::int64_t>(std::floor(engine::Clock::now())); }

void QVGenPuzzle::injectParams(engine::Dictionary* params)
{
    puzzleCaf_.reset();
    puzzleSave_.reset();
    isPuzzleRead_ = false;

    engine::String* cafID = stringParam(params, PUZZLE_PARAM_CAF_ID);
    isSafeId_ = !cafID || QVAppUtils::isSafePuzzleId(cafID->str());
    if (!isSafeId_)
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::injectParams -> unsafe puzzle identifier \"%.100s\": no save is read or written",
                  cafID->getCString());

    engine::String* cafPath = stringParam(params, PUZZLE_PARAM_CAF_XML);
    std::string cafFile = cafPath ? cafPath->str() : std::string();
    if (!engine::FileUtils::shared().isFileExist(cafFile)) {
        host::log(host::LogPriority::Error, logTag(), "File not found %s", cafFile.c_str());
    } else {
        pugi::xml_parse_result result;
        if (!loadDocument(cafFile, puzzleCaf_, result)) {
            host::log(host::LogPriority::Error, logTag(), "QVGenPuzzle::injectParams -> CAF file %s load error. %s",
                      cafFile.c_str(), "File cannot be read or is too large");
        } else if (!result) {
            host::log(host::LogPriority::Error, logTag(), "QVGenPuzzle::injectParams -> CAF file %s load error. %s",
                      cafFile.c_str(), result.description());
            // A half-parsed puzzle must not pass for a whole one.
            puzzleCaf_.reset();
        }
    }

    engine::String* savePath = stringParam(params, PUZZLE_PARAM_SAVE_XML);
    savePath_ = savePath ? savePath : engine::String::create();
    isSaveFileKept_ = false;
    if (isSafeId_)
        readSaveFile(savePath_->str());

    pugi::xml_node cafRoot = puzzleCaf_.document_element();
    pugi::xml_node header = cafRoot.child("header");
    if (pugi::xml_node saveRoot = puzzleSave_.document_element()) {
        // Kept only when both serial numbers exist and are equal: a puzzle
        // without one cannot tell its own save from another puzzle's.
        pugi::xml_node serialNumber = header.child("serialNumber");
        pugi::xml_attribute serial = saveRoot.child("header").child("code").attribute("serial");
        if (!serialNumber || !serial || std::strcmp(serialNumber.text().get(), serial.value()) != 0) {
            host::log(host::LogPriority::Warn, logTag(), "Save + Caf mismatch. Removing saved data");
            puzzleSave_.reset();
        }
    }

    cafID_ = cafID ? cafID : engine::String::create("caf.xml");
    pugi::xml_node code = header.child("code");
    family_ = attributeOrNull(code, "family");
    variant_ = attributeOrNull(code, "variant");
    model_ = attributeOrNull(code, "model");
    pugi::xml_node serialNumber = header.child("serialNumber");
    serialNumber_ = serialNumber ? engine::String::create(serialNumber.text().get()) : nullptr;

    QVGenPuzzleFactory* factory = QVGenPuzzleFactory::getSharedFactory();
    puzzleType_ = factory ? factory->createFormatPuzzle() : nullptr;
    saveType_ = factory ? factory->createFormatSave() : nullptr;
    board_ = nullptr;
    if (!puzzleType_ || !saveType_) {
        host::log(host::LogPriority::Error, logTag(), "QVGenPuzzle::injectParams -> no puzzle factory installed");
        return;
    }

    playTimeTotal_ = 0;
    engine::String* error = nullptr;
    if (puzzleType_->fromXML(cafRoot, &error)) {
        isPuzzleRead_ = true;
        if (pugi::xml_node saveRoot = puzzleSave_.document_element()) {
            engine::String* saveError = nullptr;
            if (!saveType_->fromXML(saveRoot, &saveError))
                host::log(host::LogPriority::Warn, logTag(), "Puzzle Save XML parse failed: %s", textOf(saveError));
            // A negative time can only come from a broken file; the clock
            // counts from 0 then.
            playTimeTotal_ = saveType_->getTotal() > 0 ? saveType_->getTotal() : 0;
        }
    } else {
        host::log(host::LogPriority::Warn, logTag(), "Puzzle CAF XML parse failed: %s", textOf(error));
    }

    playTimeStart_ = now();

    board_ = factory->createModelBoard();
    if (board_) {
        board_->init(puzzleType_->getData(), saveType_);
        warnOfMissingSavedRows();
    } else
        host::log(host::LogPriority::Error, logTag(), "QVGenPuzzle::injectParams -> the factory made no board");

    observe();

    isSolved_ = board_ && board_->getIsSolved();
    playTimePaused_ = isSolved_;
}

void QVGenPuzzle::readSaveFile(const std::string& path)
{
    if (path.empty())
        return;
    auto& files = engine::FileUtils::shared();
    // Nothing of ours writes in this directory while its puzzle opens, so a
    // temporary file here is what a process killed mid-write left behind.
    std::string directory = std::filesystem::path(path).parent_path().string();
    if (int removed = files.removeStaleTemporaryFiles(directory); removed > 0)
        host::log(host::LogPriority::Info, logTag(),
                  "QVGenPuzzle::injectParams -> %d unfinished temporary file(s) removed from %s", removed,
                  directory.c_str());

    engine::FileReadResult read = files.readDataFile(path);
    std::string reason;
    switch (read.status) {
    case engine::FileStatus::missing:
        return;
    case engine::FileStatus::outsideDataDirectory:
        // Not the player's file; the save written at closing replaces a
        // link to it (or, for a directory link, is refused).
        host::log(host::LogPriority::Warn, logTag(), "QVGenPuzzle::injectParams -> save file %s not read: %s",
                  path.c_str(), read.error.c_str());
        return;
    case engine::FileStatus::ok: {
        // The parse result is not examined further: a save that parsed only
        // in part still goes through the checks below, and what they accept
        // is progress the player would otherwise lose.
        pugi::xml_parse_result result =
            puzzleSave_.load_buffer(read.contents.data(), read.contents.size(), pugi::parse_default, pugi::encoding_utf8);
        if (puzzleSave_.document_element())
            return;
        reason = result.description();
        puzzleSave_.reset();
        break;
    }
    default:
        reason = read.error;
        break;
    }
    std::string error;
    if (std::optional<std::string> aside = files.moveAside(path, &error)) {
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenPuzzle::injectParams -> save file %s could not be read (%s): moved aside as %s", path.c_str(),
                  reason.c_str(), aside->c_str());
    } else {
        isSaveFileKept_ = true;
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::injectParams -> save file %s could not be read (%s) nor moved aside (%s): it is left "
                  "as it was and no save is written",
                  path.c_str(), reason.c_str(), error.c_str());
    }
}

void QVGenPuzzle::warnOfMissingSavedRows() const
{
    // Rows the save lacks open undecided; a save of a solved board takes the
    // solution instead and needs no rows.
    int saved = saveType_->getSavedRowsCount();
    int rows = board_->getRowsCount();
    if (saved >= 0 && saved < rows && !saveType_->getSolved())
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenPuzzle::injectParams -> save file %s holds %d of the board's %d rows: the missing rows open "
                  "undecided",
                  savePath_->getCString(), saved, rows);
}

void QVGenPuzzle::observe()
{
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.removeAllObservers(this);
    // Each change name is registered with its own handler so that a post
    // without the usual payload is still told apart correctly.
    for (const char* name : {NOTIFY_CELL_CHANGED, NOTIFY_HINT_CHANGED, NOTIFY_CLEARED, NOTIFY_SOLVED})
        center.addObserver(this, name, [this, name](engine::Ref*) { handleChange(name); });
    center.addObserver(this, &QVGenPuzzle::onPuzzleClosed, NOTIFY_SYSTEM_APP_CLOSING);
    center.addObserver(this, &QVGenPuzzle::onPuzzleClosed, NOTIFY_SYSTEM_PUZZLE_CLOSING);
}

void QVGenPuzzle::onPuzzleChanged(engine::Ref* payload)
{
    auto* notification = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    engine::String* name = notification ? notification->getName() : nullptr;
    handleChange(name ? name->getCString() : NOTIFY_CELL_CHANGED);
}

void QVGenPuzzle::handleChange(const char* name)
{
    isNeedSave_ = true;
    bool boardSolved = board_ && board_->getIsSolved();
    if (std::strcmp(name, NOTIFY_CLEARED) == 0) {
        // A restarted puzzle times from zero at once.
        playTimeTotal_ = 0;
        playTimeStart_ = now();
        playTimePaused_ = false;
    } else if (std::strcmp(name, NOTIFY_SOLVED) == 0) {
        // The solution was shown, not found: no play time is earned.
        playTimeTotal_ = 0;
        playTimePaused_ = true;
    } else if (!isSolved_ && boardSolved) {
        // The completing move stops the clock at the time played.
        playTimeTotal_ += now() - playTimeStart_;
        playTimePaused_ = true;
    } else {
        // Any other change runs a stopped clock again; one made while it
        // stood at 0 counts as a second of play.
        if (playTimeTotal_ <= 0 && playTimePaused_)
            playTimeTotal_ = 1;
        setPlayTimePaused(false);
    }
    isSolved_ = board_ && board_->getIsSolved();
}

void QVGenPuzzle::setPlayTimePaused(bool paused)
{
    if (paused == playTimePaused_)
        return;
    playTimePaused_ = paused;
    if (paused && !isSolved_)
        playTimeTotal_ += now() - playTimeStart_;
    else
        playTimeStart_ = now();
    if (!paused && board_ && !board_->getIsCleared() && !board_->getIsSolved())
        isNeedSave_ = true;
    engine::NotificationCenter::shared().postNotification(NOTIFY_PAUSE_CHANGED);
}

std::int64_t QVGenPuzzle::getPlayTime() const
{
    if (playTimePaused_ || isSolved_)
        return playTimeTotal_;
    return playTimeTotal_ + now() - playTimeStart_;
}

engine::String* QVGenPuzzle::getPuzzleId() const
{
    if (!family_ || !variant_ || !serialNumber_ || family_->length() > 100 || variant_->length() > 100 ||
        serialNumber_->length() > 100)
        return engine::String::create();
    return engine::String::createWithFormat("%s%s%s", family_->getCString(), variant_->getCString(),
                                            serialNumber_->getCString());
}

pugi::xml_document& QVGenPuzzle::getSavedPuzzle()
{
    QVGenPuzzleFactory* factory = QVGenPuzzleFactory::getSharedFactory();
    QVGenFormatSave* save = factory ? factory->createFormatSave() : nullptr;
    if (!board_ || !save)
        return puzzleSave_;
    saveType_ = save;
    board_->update(saveType_);
    bool cleared = board_->getIsCleared();
    if (cleared)
        saveType_->setTotal(0);
    isNeedSave_ = false;

    puzzleSave_.reset();
    pugi::xml_node root = puzzleSave_.append_child(QVGenFormatSave::rootName);
    root.append_attribute(QVGenFormatSave::namespaceAttribute).set_value(QVGenFormatSave::namespaceUri);
    saveType_->toXML(root);
    if (cleared) {
        // A cleared board saves no cells.
        root.remove_child("data");
        root.append_child("data").append_child("empty");
    }
    return puzzleSave_;
}

void QVGenPuzzle::onPuzzleClosed(engine::Ref* payload)
{
    const std::string path = savePath_ ? savePath_->str() : std::string();
    if (!isSafeId_) {
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::onPuzzleClosed -> unsafe puzzle identifier: save not written");
        return;
    }
    if (!isPuzzleRead_) {
        host::log(host::LogPriority::Warn, logTag(),
                  "QVGenPuzzle::onPuzzleClosed -> puzzle not read: save %s left as it was", path.c_str());
        return;
    }
    if (isSaveFileKept_) {
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::onPuzzleClosed -> save file %s could not be read nor moved aside: left as it was",
                  path.c_str());
        return;
    }
    if (path.empty() || !engine::FileUtils::shared().isInsideWritablePath(path)) {
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::onPuzzleClosed -> save path \"%s\" is not inside the writable path: save not written",
                  path.c_str());
        return;
    }

    pugi::xml_document document;
    document.reset(getSavedPuzzle());
    engine::FileWriteResult written = engine::FileUtils::shared().writeDataFile(path, formatFileText(document));
    if (!written)
        host::log(host::LogPriority::Error, logTag(),
                  "QVGenPuzzle::onPuzzleClosed -> save file %s write error (%s): the previous save is kept",
                  path.c_str(), written.error.c_str());
}
