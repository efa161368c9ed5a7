/*
 * Carries host calls into the engine and two engine requests out to the host. The action entry
 * points only post a notification, leaving the work to its observers, while the queries go through
 * the guard and fall back to a neutral value when it gives no board or puzzle. The inset and
 * smart-fill calls use the guard as a gate and then look up the view separately, so they can still
 * find none. Calls to the host look up a static method by name and signature, and log an error
 * when it is absent.
 */
#include "app/NativeInterface.h"

#include "app/AppController.h"
#include "generic/utils/QVAppUtils.h"
#include "app/BoardViewLookup.h"
#include "app/PuzzleGuard.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenActionNotifications.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"
#include "host/HostBridge.h"
#include "host/Log.h"

namespace {

void post(const char* name) { engine::NotificationCenter::shared().postNotification(name); }

void logMissing(const char* classPath, const char* method)
{
    host::log(host::LogPriority::Error, QVAppUtils::getLogTag(), "%s/%s() not found", classPath, method);
}

} // namespace

// The bytes are copied, so the caller's buffer need not outlive the call.
void nativeSetPuzzle(std::string_view puzzleId) { requestedPuzzleId.assign(puzzleId); }

void nativeUndo() { post(NOTIFY_ACTION_UNDO); }
void nativeRedo() { post(NOTIFY_ACTION_REDO); }
void nativeShowErrors() { post(NOTIFY_ACTION_CHECK_PUZZLE); }
void nativeFixErrors() { post(NOTIFY_ACTION_FIX_PUZZLE); }
void nativeShowAssistant() { post(NOTIFY_ACTION_SHOW_ASSISTANT); }
void nativeActionsShowed() { post(NOTIFY_ACTIONS_SHOWED); }
void nativeSettingsChanged() { post(NOTIFY_ACTION_PREFERENCES_CHANGED); }
void nativeSmartFill() { post(NOTIFY_ACTION_SMART_FILL); }

bool nativeHasUndo()
{
    QVGenModelBoard* board = getGuardedBoard();
    return board && board->hasUndo();
}

bool nativeHasRedo()
{
    QVGenModelBoard* board = getGuardedBoard();
    return board && board->hasRedo();
}

bool nativeIsSolved()
{
    QVGenModelBoard* board = getGuardedBoard();
    return board && board->getIsSolved();
}

bool nativeIsCleared()
{
    QVGenModelBoard* board = getGuardedBoard();
    return board && board->getIsCleared();
}

void nativeSolve()
{
    if (QVGenModelBoard* board = getGuardedBoard())
        board->solve();
}

void nativeRestart()
{
    if (QVGenModelBoard* board = getGuardedBoard()) {
        // The board is cleared before the notification goes out, so observers of the restart find
        // it already empty of moves.
        board->clear();
        post(NOTIFY_ACTION_RESTART);
    }
}

int nativeGetErrorsCount()
{
    QVGenModelBoard* board = getGuardedBoard();
    // The value -1 keeps "no board to check" apart from a board with 0 errors.
    return board ? board->getErrorsInPuzzle() : -1;
}

int nativeGetNextMoveHintCategory()
{
    QVGenModelBoard* board = getGuardedBoard();
    return board ? board->getNextMoveHintCategory() : -1;
}

std::int64_t nativeGetPlayTime()
{
    QVGenPuzzle* puzzle = getGuardedPuzzle();
    return puzzle ? puzzle->getPlayTime() : 0;
}

void nativeSetBottomInset(int inset)
{
    // The board only opens the gate; the inset goes to the view in the controller's board scene,
    // whether or not that scene is running.
    if (getGuardedBoard())
        setBoardSceneBottomInset(inset);
}

int nativeGetBottomInset() { return getGuardedBoard() ? getBoardSceneBottomInset() : 0; }

// Unlike the inset, this looks in the running scene, so it answers false while a scene without a
// board view is running.
bool nativeIsSmartFill() { return getGuardedBoard() && getRunningSceneIsSmartFill(); }

bool isRuntimeArch64() { return true; }

void alertCursorTipJNI()
{
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip", "()V");
    if (!method) {
        logMissing(HOST_CLASS_PUZZLE_ACTIVITY, "onNativeAlertCursorTip");
        return;
    }
    method.call();
}

int correctDeviceOrientation(int code, float windowWidth, float windowHeight)
{
    if (code == -1)
        return code;
    // A square window, or one still 0 by 0, is neither landscape nor portrait, and its code stays
    // as reported.
    bool landscape = windowWidth > windowHeight;
    bool portrait = windowWidth < windowHeight;
    // A 1920 by 1080 window reporting 0 gives 1; a 1080 by 1920 window reporting 3 wraps round to
    // 0. A landscape window reporting 1 already agrees with its shape and keeps its code.
    if ((landscape && (code == 0 || code == 2)) || (portrait && (code == 1 || code == 3)))
        return (code + 1) % 4;
    return code;
}

int getDeviceOrientation()
{
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation", "()I");
    if (!method) {
        logMissing(HOST_CLASS_PUZZLE_ACTIVITY, "getNativeDeviceOrientation");
        return -1;
    }
    // A host that threw answers as if it could not tell.
    int code = host::asInt(method.call(), -1);
    engine::Size window = engine::Director::shared().getWinSize();
    return correctDeviceOrientation(code, window.width, window.height);
}
