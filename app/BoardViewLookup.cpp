#include "app/BoardViewLookup.h"

// No board view class exists yet, so nothing is one; see the header.

bool isBoardView(const engine::Ref*) { return false; }

void stopObservingRunningBoardView() {}

void setBoardSceneBottomInset(int) {}

int getBoardSceneBottomInset() { return 0; }

bool getRunningSceneIsSmartFill() { return false; }
