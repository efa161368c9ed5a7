#include "app/BoardAppController.h"

#include "app/EngineSetup.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "generic/view/QVGenFamily.h"
#include "generic/view/QVGenGuiBoard.h"

BoardAppController::BoardAppController() { familyColorMid_ = getRegisteredFamily().colorMid; }

bool BoardAppController::applicationDidFinishLaunching()
{
    if (auto installFactory = getRegisteredFamily().installFactory)
        installFactory();
    return GenericAppController::applicationDidFinishLaunching();
}

void BoardAppController::loadPuzzle(std::string_view puzzleId)
{
    GenericAppController::loadPuzzle(puzzleId);
    showBoardScene();
}

void BoardAppController::showBoardScene()
{
    engine::Director& director = engine::Director::shared();
    director.popToRootScene();
    engine::Scene* scene = engine::Scene::create();
    if (!scene)
        return;
    // The background below everything (z-order -1, tag -1), the family's
    // board view above it (z-order 0, tag 0). A view that cannot be made
    // leaves the background alone on the scene.
    if (engine::LayerColor* background = createBackgroundLayer(familyColorMid_))
        scene->addChild(background, -1, -1);
    auto createBoardView = getRegisteredFamily().createBoardView;
    if (QVGenGuiBoard* view = createBoardView ? createBoardView() : nullptr)
        scene->addChild(view, 0, 0);
    boardScene_ = scene;
    director.pushScene(scene);
}
