#pragma once

namespace engine {
class Ref;
}

// Where the application layer finds the board view (the bottom inset, the
// smart-fill state, the change notifier's "view has loaded" code). Until a
// board view class exists these find nothing.

// True when `object` is a board view.
bool isBoardView(const engine::Ref* object);

// Tells the first board view among the running scene's children to stop
// observing notifications; nothing without a running scene or board view.
void stopObservingRunningBoardView();

// The board view among the children of the controller's board scene: its
// bottom inset is set or read. Nothing, or 0, without one.
void setBoardSceneBottomInset(int inset);
int getBoardSceneBottomInset();
// The smart-fill state of the product board view among the running scene's
// children; false without one.
bool getRunningSceneIsSmartFill();
