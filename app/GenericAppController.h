#pragma once

#include "app/EngineApplication.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <string_view>

class QVDirector;

namespace engine {
class Scene;
}

// The application controller of every puzzle family: opens the puzzle the
// host asks for and carries the application's lifecycle to the puzzle. One
// exists per process (see createAppController); it is never destroyed while
// the process runs.
class GenericAppController : public EngineApplication {
public:
    ~GenericAppController() override;

    // Configures the engine (GL view, design resolution of the frame size
    // without border, content scale 1, 40 frames a second); true.
    bool applicationDidFinishLaunching() override;
    // Pauses the play clock and posts "systemAppClosing" (with a model update
    // notification whose sender is this controller): every party writes its
    // files.
    void applicationDidEnterBackground() override;
    // The play clock runs again unless the puzzle is solved.
    void applicationWillEnterForeground() override;

    // The scene that shows the board view; null until the first puzzle is
    // shown. Not retained for the caller.
    virtual engine::Scene* getGuiBoardScene() const;
    // Makes the puzzle `puzzleId` (UTF-8) the main puzzle, read from its
    // directory under the writable path. An identifier that cannot name a
    // directory loads nothing: the main puzzle is let go, with an error log
    // line, and nothing is read or written.
    virtual void loadPuzzle(std::string_view puzzleId);
    virtual bool initInstance();

    // 0xRRGGBBAA background of the start-up and board scenes.
    std::uint32_t getFamilyColorMid() const { return familyColorMid_; }

    // Forward to the single QVDirector, made on first use. The board views
    // reach them through the handlers the controller installs when it is
    // made (the view's layer cannot see this one).
    static void pauseDirector();
    static void playDirector();
    // The single QVDirector, made on first use; kept for the process.
    static QVDirector* getDirector();

protected:
    // Installs pauseDirector and playDirector as the board views' director
    // handlers.
    GenericAppController();

    // Held until the next board scene replaces it.
    engine::RefPtr<engine::Scene> boardScene_;
    std::uint32_t familyColorMid_ = 0;
};
