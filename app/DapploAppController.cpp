#include "app/DapploAppController.h"

#include "app/EngineSetup.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "family/QVDapploPuzzleFactory.h"
#include "family/view/QVDapploGuiBoard.h"

DapploAppController::DapploAppController() { familyColorMid_ = 0xE3DDBBFF; }

bool DapploAppController::applicationDidFinishLaunching()
{
    QVDapploPuzzleFactory::initSharedFactory();
    return GenericAppController::applicationDidFinishLaunching();
}

void DapploAppController::loadPuzzle(std::string_view puzzleId)
{
    GenericAppController::loadPuzzle(puzzleId);
    showBoardScene();
}

void DapploAppController::showBoardScene()
{
    engine::Director& director = engine::Director::shared();
    director.popToRootScene();
    engine::Scene* scene = engine::Scene::create();
    if (!scene)
        return;
    // The background below everything (z-order -1, tag -1), the product's
    // board view above it (z-order 0, tag 0). A view that cannot be made
    // leaves the background alone on the scene.
    if (engine::LayerColor* background = createBackgroundLayer(familyColorMid_))
        scene->addChild(background, -1, -1);
    if (QVDapploGuiBoard* view = QVDapploGuiBoard::create())
        scene->addChild(view, 0, 0);
    boardScene_ = scene;
    director.pushScene(scene);
}
