#pragma once

#include "app/GenericAppController.h"

// The product's controller: installs the product factory at launch and
// shows the product's board scene after each load.
class DapploAppController : public GenericAppController {
public:
    DapploAppController();

    bool applicationDidFinishLaunching() override;
    // The generic load, then the board scene, whatever the load found (a
    // missing puzzle file still shows its empty board).
    void loadPuzzle(std::string_view puzzleId) override;

private:
    // Pops to the root scene, then pushes a new board scene (the background
    // layer and the product's board view) and keeps it as the board scene.
    void showBoardScene();
};
