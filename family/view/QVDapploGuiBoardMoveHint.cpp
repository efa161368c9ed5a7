#include "family/view/QVDapploGuiBoard.h"

#include "family/view/QVDapploGroupNode.h"

// TODO(move hint): the whole file.
void QVDapploGuiBoard::showMoveHint(NextMoveData*, bool) {}
void QVDapploGuiBoard::hideMoveHint() {}
void QVDapploGuiBoard::scrollToMoveHint() {}
void QVDapploGuiBoard::commitMoveHint(NextMoveData*) {}
bool QVDapploGuiBoard::handleMoveHintRelatedTap(engine::Point) { return false; }
void QVDapploGuiBoard::onSolvedAnimationEnded() {}
void QVDapploGuiBoard::onActionShowAssistant(engine::Ref*) {}
void QVDapploGuiBoard::onActionShowSolution(engine::Ref*) {}
void QVDapploGuiBoard::onActionsShowed(engine::Ref*) {}
bool QVDapploGuiBoard::isMoveHintShown() const { return hintOutline && hintOutline->getHasOutline(); }
