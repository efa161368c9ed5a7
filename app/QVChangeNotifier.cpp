/*
 * Turns notifications of the model and the board view into calls of one static host method that
 * takes a number. The constructor ties four notification names to onPuzzleChanged, which picks the
 * code from the payload and the last undo and redo states; solving and clearing have handlers of
 * their own. The extra user change is observed only under names passed to
 * registerOnUserPuzzleChange, or checked directly through notifyUserPuzzleChange. Both free
 * functions do nothing until startSharedChangeNotifier has filled the shared slot.
 */
#include "app/QVChangeNotifier.h"

#include "generic/utils/QVAppUtils.h"
#include "app/BoardViewLookup.h"
#include "app/PuzzleGuard.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelNotifications.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "host/HostBridge.h"
#include "host/Log.h"

namespace {

// Returns the slot itself by reference, so that starting and destroying the notifier act on the
// same pointer.
engine::RefPtr<QVChangeNotifier>& sharedNotifier()
{
    // Never destroyed: the notifier lives as long as the process.
    static auto* notifier = new engine::RefPtr<QVChangeNotifier>;
    return *notifier;
}

} // namespace

QVChangeNotifier* QVChangeNotifier::create() { return engine::autoreleased(new QVChangeNotifier); }

QVChangeNotifier::QVChangeNotifier()
{
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.addObserver(this, &QVChangeNotifier::onPuzzleChanged, NOTIFY_SYSTEM_PUZZLE_LOADED);
    center.addObserver(this, &QVChangeNotifier::onPuzzleChanged, NOTIFY_GROUP_END);
    center.addObserver(this, &QVChangeNotifier::onPuzzleChanged, NOTIFY_CELL_CHANGED);
    center.addObserver(this, &QVChangeNotifier::onPuzzleChanged, NOTIFY_HINT_CHANGED);
    center.addObserver(this, &QVChangeNotifier::onPuzzleSolve, NOTIFY_SOLVED);
    center.addObserver(this, &QVChangeNotifier::onPuzzleClear, NOTIFY_CLEARED);
}

// Also drops the names added later by registerOnUserPuzzleChange, so no handler stays registered
// on a destroyed object.
QVChangeNotifier::~QVChangeNotifier() { engine::NotificationCenter::shared().removeAllObservers(this); }

void QVChangeNotifier::onPuzzleChanged(engine::Ref* payload)
{
    QVGenModelBoard* board = getMainBoard();
    if (!board)
        return;
    bool hasUndo = board->hasUndo();
    bool hasRedo = board->hasRedo();
    // The order matters: a null or board view payload sends its code even when undo and redo are
    // unchanged. For other payloads, starting from false/false, a change that reads true/false
    // sends 1, a second one reading true/false sends nothing, and one reading true/true sends 1
    // again.
    if (!payload)
        onPuzzleChangedJNI(0);
    else if (isBoardView(payload))
        onPuzzleChangedJNI(5);
    else if (hasUndo != lastUndoState_ || hasRedo != lastRedoState_)
        onPuzzleChangedJNI(1);
    // Stored after codes 0 and 5 too, so the next model change is compared with the latest
    // reading.
    lastUndoState_ = hasUndo;
    lastRedoState_ = hasRedo;
}

void QVChangeNotifier::onPuzzleSolve(engine::Ref*)
{
    onPuzzleChangedJNI(2);
    // Set without asking the board. If the board can still undo, the next model change sees a
    // difference and sends 1.
    lastUndoState_ = false;
    lastRedoState_ = false;
}

void QVChangeNotifier::onPuzzleClear(engine::Ref*)
{
    onPuzzleChangedJNI(3);
    lastUndoState_ = false;
    lastRedoState_ = false;
}

void QVChangeNotifier::onUserPuzzleChanged(engine::Ref*)
{
    QVGenModelBoard* board = getMainBoard();
    if (!board || !board->hasExtraUserChange())
        return;
    onPuzzleChangedJNI(4);
    // Comes after the host call, so the board is updated only once code 4 has been attempted.
    board->updateExtraUserChange();
}

void QVChangeNotifier::registerOnUserPuzzleChange(std::string_view name)
{
    engine::NotificationCenter::shared().addObserver(this, &QVChangeNotifier::onUserPuzzleChanged, name);
}

void QVChangeNotifier::onPuzzleChangedJNI(int code)
{
    // Looked up on each call. The signature means one int argument and no result, and has to match
    // the Java declaration.
    host::HostMethod method = host::findStaticMethod(HOST_CLASS_PUZZLE_ACTIVITY, "onNativePuzzleChanged", "(I)V");
    if (!method) {
        host::log(host::LogPriority::Error, QVAppUtils::getLogTag(), "%s/onNativePuzzleChanged() not found",
                  HOST_CLASS_PUZZLE_ACTIVITY);
        return;
    }
    method.call({code});
}

QVChangeNotifier* getSharedChangeNotifier() { return sharedNotifier(); }

QVChangeNotifier* startSharedChangeNotifier()
{
    engine::RefPtr<QVChangeNotifier>& notifier = sharedNotifier();
    // Only an empty slot is filled, so repeated surface creations do not register a second set of
    // observers.
    if (!notifier)
        notifier = engine::RefPtr<QVChangeNotifier>::adopt(new QVChangeNotifier);
    return notifier;
}

void destroySharedChangeNotifierForTesting() { sharedNotifier().reset(); }

void registerOnUserPuzzleChange(std::string_view name)
{
    if (QVChangeNotifier* notifier = getSharedChangeNotifier())
        notifier->registerOnUserPuzzleChange(name);
}

void notifyUserPuzzleChange()
{
    if (QVChangeNotifier* notifier = getSharedChangeNotifier())
        notifier->onUserPuzzleChanged(nullptr);
}
