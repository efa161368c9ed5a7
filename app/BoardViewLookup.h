#pragma once

#include "engine/scene/Node.h"

class QVGenGuiBoard;

namespace engine {
class Scene;
}

// Where the application layer finds the board view: among the children of a
// scene, the first one of the wanted class (the bottom inset, the smart-fill
// state, the old view that stops observing before a load, the change
// notifier's "view has loaded" code).

// The first child of `scene` that is a T, in child order; null when the
// scene is null, has no children, or none is a T. Not retained.
template <class T>
T* findFirstChildOfClass(const engine::Node* scene)
{
    if (!scene)
        return nullptr;
    for (const engine::RefPtr<engine::Node>& child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get()))
            return found;
    return nullptr;
}

// True when `object` is a board view (a QVGenGuiBoard of any family).
bool isBoardView(const engine::Ref* object);

// The first board view among the children of the engine's running scene, or
// of the controller's board scene; null without one. Not retained.
QVGenGuiBoard* getRunningSceneBoardView();
QVGenGuiBoard* getBoardSceneBoardView();

// Tells the old board views to stop observing notifications before another
// puzzle loads: the first one among the running scene's children and the
// first one among `boardScene`'s (the scene the controller still holds; the
// surface entry pops it off the stack before it loads, and its view lives on
// until the next board scene replaces it). Nothing where there is none.
void stopObservingBoardViews(const engine::Scene* boardScene);

// The board view of the controller's board scene: its bottom inset is set
// or read. Nothing, or 0, without one.
void setBoardSceneBottomInset(int inset);
int getBoardSceneBottomInset();
// The smart-fill state of the first board view among the running scene's
// children (QVGenGuiBoard::getIsSmartFill: false for a family without smart
// fill); false without a board view.
bool getRunningSceneIsSmartFill();
