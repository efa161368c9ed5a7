#pragma once

#include "engine/base/Ref.h"

#include <string_view>

// Tells the host, through GenPuzzleActivity.onNativePuzzleChanged, that state
// its puzzle screen shows (undo, redo, solved, empty) may have changed; the
// host then asks through the native methods. Codes:
//   0  refresh everything (each surface creation)
//   1  a model change altered whether undo or redo is possible
//   2  the board was solved by the solve action
//   3  the board was cleared
//   4  the board reports an extra user change
//   5  the board view has finished loading
class QVChangeNotifier : public engine::Ref {
public:
    // Autoreleased; observes the model's and the board view's notifications.
    static QVChangeNotifier* create();

    // Without a main puzzle with a board, nothing. Else: a null payload sends
    // 0, a board view payload 5, anything else 1 when undo or redo
    // availability differs from the last state; the states read are kept.
    void onPuzzleChanged(engine::Ref* payload);
    // Send 2 (3) whether or not a puzzle is loaded, and reset both states.
    void onPuzzleSolve(engine::Ref* payload);
    void onPuzzleClear(engine::Ref* payload);
    // Sends 4 and lets the board note it when the board has an extra change.
    void onUserPuzzleChanged(engine::Ref* payload);
    void registerOnUserPuzzleChange(std::string_view name);
    // The host call; a missing host method is logged on every attempt.
    void onPuzzleChangedJNI(int code);

    bool getLastUndoState() const { return lastUndoState_; }
    bool getLastRedoState() const { return lastRedoState_; }

private:
    friend QVChangeNotifier* startSharedChangeNotifier();
    QVChangeNotifier();
    ~QVChangeNotifier() override;

    bool lastUndoState_ = false;
    bool lastRedoState_ = false;
};

// The process's notifier, null until the first surface creation; never
// destroyed while the process runs.
QVChangeNotifier* getSharedChangeNotifier();
// Creates the shared notifier when there is none yet; answers it.
QVChangeNotifier* startSharedChangeNotifier();
// Tests and the end of a scripted session only.
void destroySharedChangeNotifierForTesting();

// For product code: forward to the shared notifier when it exists.
void registerOnUserPuzzleChange(std::string_view name);
void notifyUserPuzzleChange();
