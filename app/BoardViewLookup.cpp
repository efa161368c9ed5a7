/*
 * Finds board views by their dynamic type among the direct children of a scene, and passes small
 * requests on to the view found. Some lookups start from the scene the director is running, others
 * from the scene the controller holds; the two can differ, for example after the board scene has
 * been popped. Null scenes need no check here, because the child search answers null for them.
 */
#include "app/BoardViewLookup.h"

#include "app/AppController.h"
#include "app/GenericAppController.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "generic/view/QVGenGuiBoard.h"

bool isBoardView(const engine::Ref* object) { return dynamic_cast<const QVGenGuiBoard*>(object) != nullptr; }

QVGenGuiBoard* getRunningSceneBoardView()
{
    return findFirstChildOfClass<QVGenGuiBoard>(engine::Director::shared().getRunningScene());
}

QVGenGuiBoard* getBoardSceneBoardView()
{
    GenericAppController* controller = getAppController();
    return controller ? findFirstChildOfClass<QVGenGuiBoard>(controller->getGuiBoardScene()) : nullptr;
}

void stopObservingBoardViews(const engine::Scene* boardScene)
{
    QVGenGuiBoard* running = getRunningSceneBoardView();
    if (running)
        running->removeAllObservers();
    QVGenGuiBoard* held = findFirstChildOfClass<QVGenGuiBoard>(boardScene);
    // Both lookups can reach the same view, so the pointers are compared to avoid telling it
    // twice.
    if (held && held != running)
        held->removeAllObservers();
}

void setBoardSceneBottomInset(int inset)
{
    if (QVGenGuiBoard* view = getBoardSceneBoardView())
        view->setBottomInset(inset);
}

int getBoardSceneBottomInset()
{
    QVGenGuiBoard* view = getBoardSceneBoardView();
    return view ? view->getBottomInset() : 0;
}

bool getRunningSceneIsSmartFill()
{
    QVGenGuiBoard* view = findFirstChildOfClass<QVGenGuiBoard>(engine::Director::shared().getRunningScene());
    return view && view->getIsSmartFill();
}
