#include "app/DapploAppController.h"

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

// The board scene (background layer and the product's board view) joins
// once the engine's scenes exist.
void DapploAppController::showBoardScene() {}
