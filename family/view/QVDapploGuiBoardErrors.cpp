#include "family/view/QVDapploGuiBoard.h"

// TODO(errors): the whole file.
void QVDapploGuiBoard::showErrors(bool, bool) {}
void QVDapploGuiBoard::showErrorsAroundHint(int) {}
bool QVDapploGuiBoard::shouldShowErrorForHint(int, bool) const { return false; }
bool QVDapploGuiBoard::isCellBelongsToFullHint(int) const { return false; }
void QVDapploGuiBoard::updateErrorsInDirtyArea() {}
void QVDapploGuiBoard::addErrorToLayerForCell(int) {}
void QVDapploGuiBoard::removeErrorFromLayerForCell(int) {}
bool QVDapploGuiBoard::existsErrorInLayerForCell(int) const { return false; }
void QVDapploGuiBoard::checkPuzzle() {}
void QVDapploGuiBoard::onActionCheckPuzzle(engine::Ref*) {}
void QVDapploGuiBoard::onActionFixPuzzle(engine::Ref*) {}
