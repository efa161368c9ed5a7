#include "family/view/QVDapploGuiBoard.h"

// TODO(painting): the whole file.
void QVDapploGuiBoard::refreshCursorLocation(engine::Point offset) { QVGenGuiBoard::refreshCursorLocation(offset); }
void QVDapploGuiBoard::snapCursor() { QVGenGuiBoard::snapCursor(); }
bool QVDapploGuiBoard::handleBeginGesture(engine::Point) { return false; }
bool QVDapploGuiBoard::handleDragGesture(engine::Point) { return false; }
bool QVDapploGuiBoard::handlePressGesture(engine::Point) { return false; }
bool QVDapploGuiBoard::handleTapGesture(engine::Point) { return false; }
bool QVDapploGuiBoard::handleEndGesture(engine::Point) { return true; }
void QVDapploGuiBoard::detectedDragGesture(engine::Point) {}
bool QVDapploGuiBoard::handlePressGestureForMultiTap(engine::Point) { return false; }
bool QVDapploGuiBoard::handlePressGestureForDrag(engine::Point) { return false; }
bool QVDapploGuiBoard::initDragGesture(engine::Point) { return false; }
int QVDapploGuiBoard::cellNextColor(int) const { return 1; }
std::vector<int> QVDapploGuiBoard::autoFillCellsForHint(int) { return {}; }
void QVDapploGuiBoard::addDragDisplayForCell(int, bool, bool) {}
void QVDapploGuiBoard::addDragDisplayForCell(int, bool, bool, engine::Rect) {}
void QVDapploGuiBoard::animateDragIndexes() {}
void QVDapploGuiBoard::onDragNodeAnimationEnd(engine::Node*) {}
void QVDapploGuiBoard::onFillNodeAnimationEnd(engine::Ref*) {}
void QVDapploGuiBoard::updateCursor() {}
void QVDapploGuiBoard::onActionUndo(engine::Ref*) {}
void QVDapploGuiBoard::onActionRedo(engine::Ref*) {}
void QVDapploGuiBoard::onActionRestart(engine::Ref*) {}
void QVDapploGuiBoard::onActionSmartFill(engine::Ref*) {}
void QVDapploGuiBoard::resetTapCycle()
{
    tapCycleCount = 0;
    isTapCycleOpen = false;
}
