#pragma once

#include "app/GenericAppController.h"

// The product's controller: installs the product factory at launch and
// shows the product's board scene after each load.
class DapploAppController : public GenericAppController {
public:
    DapploAppController();

    bool applicationDidFinishLaunching() override;
    void loadPuzzle(std::string_view puzzleId) override;

private:
    void showBoardScene();
};
