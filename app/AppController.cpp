#include "app/AppController.h"

#include "app/BoardAppController.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"

std::string requestedPuzzleId;

namespace {
engine::RefPtr<GenericAppController>& controller()
{
    // Never destroyed: the controller lives as long as the process.
    static auto* held = new engine::RefPtr<GenericAppController>;
    return *held;
}
} // namespace

std::string getPuzzleId() { return requestedPuzzleId; }

GenericAppController* createAppController()
{
    auto* made = new BoardAppController;
    controller() = engine::RefPtr<GenericAppController>::adopt(made);
    return made;
}

GenericAppController* getAppController() { return controller(); }

void destroyAppControllerForTesting()
{
    // The scenes the controller built go first: they may hold its objects.
    engine::Director::shared().reset();
    controller().reset();
    requestedPuzzleId.clear();
}
