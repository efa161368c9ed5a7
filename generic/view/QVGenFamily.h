#pragma once

#include <cstdint>

class QVGenGuiBoard;

// What a puzzle family plugs into the application beside its factory's
// three operations (puzzle record, save record, model board): the factory
// itself, the board view, and the colour the family's scenes are drawn on.
// The application knows a family only through this and the virtual
// operations of the generic classes: its controller installs the factory
// when the application launches and asks for a board view for every board
// scene.
struct QVGenFamily {
    // Installs the family's factory as the shared one.
    void (*installFactory)() = nullptr;
    // The family's board view, autoreleased; null when it cannot be made.
    QVGenGuiBoard* (*createBoardView)() = nullptr;
    // 0xRRGGBBAA background of the start-up and board scenes.
    std::uint32_t colorMid = 0;
};

// The family the application runs, registered by whoever starts the
// application (the library the phone loads, the desktop host, a test)
// before the controller is made; a later registration replaces it. Without
// one the controller installs no factory and shows no board view.
void registerFamily(const QVGenFamily& family);
const QVGenFamily& getRegisteredFamily();
