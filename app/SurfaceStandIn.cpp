/*
 * Brings up the controller, the start-up scene and the requested puzzle in that order, so the
 * scene is started before the stack is popped to its root. Whether a controller exists, not
 * whether there is a GL view, decides if this is the first call.
 */
#include "app/SurfaceStandIn.h"

#include "app/AppController.h"
#include "app/DapploAppController.h"
#include "app/EngineSetup.h"
#include "app/QVChangeNotifier.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenPuzzle.h"

void standInSurfaceCreated(int width, int height)
{
    engine::Director& director = engine::Director::shared();
    GenericAppController* controller = getAppController();
    if (!controller) {
        // Set before the controller runs, since launching it configures the engine.
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        controller = createAppController();
        controller->run();
        if (engine::Scene* startup = createStartupScene(controller->getFamilyColorMid()))
            director.runWithScene(startup);
    }
    // Made with the controller; a test may have made the controller alone.
    QVChangeNotifier* notifier = startSharedChangeNotifier();
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle || puzzle->getPuzzleId()->str() != getPuzzleId()) {
        director.popToRootScene();
        controller->loadPuzzle(getPuzzleId());
    }
    // Sends code 0 only if the main puzzle now has a board.
    notifier->onPuzzleChanged(nullptr);
}
