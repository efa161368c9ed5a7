#include "app/BoardViewLookup.h"

bool isBoardView(const engine::Ref*) { return false; }

void stopObservingRunningBoardView() {}

void setBoardSceneBottomInset(int) {}

int getBoardSceneBottomInset() { return 0; }

bool getRunningSceneIsSmartFill() { return false; }
