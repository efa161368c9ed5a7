#include "family/view/QVDapploGuiBoard.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "family/model/QVDapploModelBoard.h"
#include "family/view/QVDapploGroupNode.h"
#include "family/view/QVDapploSquareCursor.h"
#include "family/view/QVDapploZeroXNode.h"
#include "generic/model/QVGenModelIntSet.h"
#include "generic/view/QVGenGuiMaskingNode.h"

QVDapploGuiBoard* QVDapploGuiBoard::create()
{
    auto* view = new QVDapploGuiBoard();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    return engine::autoreleased(view);
}

QVDapploGuiBoard::QVDapploGuiBoard() = default;
QVDapploGuiBoard::~QVDapploGuiBoard() = default;

// TODO(board view): the rest of this file.
bool QVDapploGuiBoard::init() { return QVGenGuiBoard::init(); }
void QVDapploGuiBoard::draw(engine::NodeRenderer&) {}
void QVDapploGuiBoard::rotateBoardToOrientation() { QVGenGuiBoard::rotateBoardToOrientation(); }
int QVDapploGuiBoard::getCellSize() const { return cellSide; }
void QVDapploGuiBoard::updatePreferences() { QVGenGuiBoard::updatePreferences(); }
void QVDapploGuiBoard::initializeGui() { QVGenGuiBoard::initializeGui(); }
float QVDapploGuiBoard::zoom(float scale, engine::Point pivot, engine::Array* actions, engine::Size winSize)
{
    return QVGenGuiBoard::zoom(scale, pivot, actions, winSize);
}
void QVDapploGuiBoard::pan(engine::Point position, engine::Array* actions) { QVGenGuiBoard::pan(position, actions); }
void QVDapploGuiBoard::pan(engine::Point position, engine::Array* actions, float scale, engine::Size winSize)
{
    QVGenGuiBoard::pan(position, actions, scale, winSize);
}
void QVDapploGuiBoard::onPuzzleReloading(engine::Ref* object) { QVGenGuiBoard::onPuzzleReloading(object); }
void QVDapploGuiBoard::onPuzzleChanged() {}
QVDapploModelBoard* QVDapploGuiBoard::getDapploModel() const
{
    return dynamic_cast<QVDapploModelBoard*>(getModelBoard());
}
void QVDapploGuiBoard::updateCell(int) {}
void QVDapploGuiBoard::drawCell(int, const engine::Color3B*, const engine::Color3B*, const engine::Color3B*) {}
void QVDapploGuiBoard::updateHintCell(int) {}
void QVDapploGuiBoard::updateHintCell(int, engine::Color3B) {}
engine::Color3B QVDapploGuiBoard::defaultHintColor(int) const { return {255, 255, 255}; }
void QVDapploGuiBoard::updateAll() {}
void QVDapploGuiBoard::buildHintsWithScale(float) {}
void QVDapploGuiBoard::updateHints() {}
void QVDapploGuiBoard::updateDirtyHints() {}
void QVDapploGuiBoard::onCellChanged(engine::Ref*) {}
void QVDapploGuiBoard::onDataUpdated(engine::Ref*) {}
void QVDapploGuiBoard::onGroupUpdateEnd(engine::Ref*) {}
void QVDapploGuiBoard::onSelectedCellChanged(engine::Ref*) {}
engine::Node* QVDapploGuiBoard::getErrorLayer() const { return errorLayer.get(); }
engine::Sprite* QVDapploGuiBoard::getCellSquare(int) const { return nullptr; }
engine::Sprite* QVDapploGuiBoard::getHintSprite(int) const { return nullptr; }
QVDapploZeroXNode* QVDapploGuiBoard::getMarkNode(int) const { return nullptr; }
QVDapploSquareCursor* QVDapploGuiBoard::getDragFrame(int) const { return nullptr; }
int QVDapploGuiBoard::cellValue(int) const { return -1; }
bool QVDapploGuiBoard::isClue(int) const { return false; }
engine::Color3B QVDapploGuiBoard::paletteColor(int) const { return {}; }
engine::Point QVDapploGuiBoard::cellOrigin(int) const { return {}; }
