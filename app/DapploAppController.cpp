#include "app/DapploAppController.h"

#include "app/EngineSetup.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "family/QVDapploPuzzleFactory.h"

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
    // The background below everything (z-order -1, tag -1). The product's
    // board view (QVDapploGuiBoard::create) joins above it at z-order 0 with
    // tag 0 once it exists.
    if (engine::LayerColor* background = createBackgroundLayer(familyColorMid_))
        scene->addChild(background, -1, -1);
    boardScene_ = scene;
    director.pushScene(scene);
}
