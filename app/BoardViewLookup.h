#pragma once

#include "engine/scene/Node.h"

// Where the application layer finds the board view: among the children of a
// scene, the first one of the wanted class (the bottom inset, the smart-fill
// state, the old view that stops observing before a load, the change
// notifier's "view has loaded" code).
//
// The board view classes (the generic QVGenGuiBoard, the product's
// QVDapploGuiBoard) do not exist yet: until they do, no object is a board
// view and the operations below find none. When they arrive, each of these
// becomes findFirstChildOfClass<the view class>(scene) and a call on it.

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
