#pragma once

#include "app/GenericAppController.h"

// The application's controller: installs the registered family's factory at
// launch and shows a board scene with the family's board view after each
// load (see QVGenFamily).
class BoardAppController : public GenericAppController {
public:
    // Takes the registered family's colour.
    BoardAppController();

    bool applicationDidFinishLaunching() override;
    // The generic load, then the board scene, whatever the load found (a
    // missing puzzle file still shows its empty board).
    void loadPuzzle(std::string_view puzzleId) override;

private:
    // Pops to the root scene, then pushes a new board scene (the background
    // layer and the family's board view) and keeps it as the board scene.
    void showBoardScene();
};
