#include "app/GenericAppController.h"

#include "generic/utils/QVAppUtils.h"
#include "app/BoardViewLookup.h"
#include "app/EngineSetup.h"
#include "app/NativeInterface.h"
#include "app/QVDirector.h"
#include "engine/base/Dictionary.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiBoard.h"
#include "host/Log.h"
#include "host/Utf8.h"

namespace {

QVDirector& sharedDirector()
{
    // Made on first use, kept for the process.
    static QVDirector* director = [] {
        engine::RefPtr<QVDirector> made = QVDirector::create();
        made->markProcessLifetime();
        made->retain();
        return made.get();
    }();
    return *director;
}

} // namespace

// The handlers stay installed after the controller has gone: they reach only
// the director, which lives for the process. (Uninstalling them in the
// destructor would undo the installation of a successor, which is made
// before its predecessor is let go.)
GenericAppController::GenericAppController()
{
    QVGenGuiBoard::setDirectorHandlers(&GenericAppController::pauseDirector, &GenericAppController::playDirector);
    QVGenGuiBoard::setCursorTipHandler(&alertCursorTipJNI);
}

GenericAppController::~GenericAppController() = default;

bool GenericAppController::applicationDidFinishLaunching()
{
    configureEngine();
    setAnimationInterval(appFrameInterval);
    return true;
}

void GenericAppController::applicationDidEnterBackground()
{
    if (QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle())
        puzzle->setPlayTimePaused(true);
    engine::RefPtr<QVGenModelUpdateNotification> closing =
        QVGenModelUpdateNotification::create(NOTIFY_SYSTEM_APP_CLOSING, this);
    engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_APP_CLOSING, closing);
}

void GenericAppController::applicationWillEnterForeground()
{
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (puzzle && puzzle->getBoard())
        puzzle->setPlayTimePaused(puzzle->getBoard()->getIsSolved());
}

void GenericAppController::loadPuzzle(std::string_view puzzleId)
{
    // The puzzle on show is about to be let go: its document, history and
    // view write their files first, as on a move to the background, so that
    // switching puzzles without one never loses the player's last moves.
    if (QVGenPuzzle::mainPuzzle()) {
        engine::RefPtr<QVGenModelUpdateNotification> closing =
            QVGenModelUpdateNotification::create(NOTIFY_SYSTEM_PUZZLE_CLOSING, this);
        engine::NotificationCenter::shared().postNotification(NOTIFY_SYSTEM_PUZZLE_CLOSING, closing);
    }

    // The old view must no longer react while the new puzzle loads. It is
    // looked for in the board scene too: the surface entry has already
    // popped that scene off the stack, yet its view lives on until the next
    // board scene replaces it.
    stopObservingBoardViews(boardScene_);

    // Nothing may be read or written for an identifier that cannot name a
    // directory; letting the old puzzle go keeps its view from showing it
    // under the new identifier.
    engine::String* directory = host::isValidUtf8(puzzleId) ? QVAppUtils::getDataDir(puzzleId) : nullptr;
    if (!directory) {
        host::log(host::LogPriority::Error, QVAppUtils::getLogTag(),
                  "GenericAppController::loadPuzzle: puzzle identifier cannot name a directory, nothing loaded");
        QVGenPuzzle::releaseMainPuzzle();
        return;
    }
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(puzzleId), PUZZLE_PARAM_CAF_ID);
    params->setObject(engine::String::createWithFormat("%s/caf.xml", directory->getCString()), PUZZLE_PARAM_CAF_XML);
    params->setObject(engine::String::createWithFormat("%s/save.xml", directory->getCString()), PUZZLE_PARAM_SAVE_XML);
    QVGenPuzzle::loadPuzzle(params);
}

engine::Scene* GenericAppController::getGuiBoardScene() const { return boardScene_; }

bool GenericAppController::initInstance() { return true; }

void GenericAppController::pauseDirector() { sharedDirector().pauseDirector(); }

void GenericAppController::playDirector() { sharedDirector().playDirector(); }

QVDirector* GenericAppController::getDirector() { return &sharedDirector(); }
