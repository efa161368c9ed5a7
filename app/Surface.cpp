#include "app/Surface.h"

#include "app/AppController.h"
#include "app/BoardViewLookup.h"
#include "app/GenericAppController.h"
#include "app/EngineSetup.h"
#include "app/QVChangeNotifier.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLDevice.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenSystemNotifications.h"
#include "generic/view/QVGenGuiBoard.h"
#include "host/Log.h"

const char* const NOTIFY_ENGINE_COME_TO_FOREGROUND = "engineComeToForeground";

namespace {

engine::Size sizeOf(int width, int height) { return {static_cast<float>(width), static_cast<float>(height)}; }

// The engine keeps no GL state between frames but the current program and
// the draw primitives' colour, line width and point size; these are what a
// new context starts with. With GL, the context's own state is set to what
// the engine's drawing expects.
void invalidateGLStateCache() { engine::GLProgram::clearCurrent(); }

void restoreDefaultGLState()
{
    engine::gl::restoreDefaultState();
    engine::GLProgram::clearCurrent();
    engine::draw::drawColor4F(1, 1, 1, 1);
    engine::draw::lineWidth(1);
    engine::draw::pointSize(1);
}

// The drawing context was lost: everything the engine holds on the GPU is
// made again, and the views are told to rebuild what they drew.
void reloadGLResources(int width, int height)
{
    invalidateGLStateCache();
    engine::ShaderCache::shared().reloadDefaultShaders();
    engine::draw::reinit();
    int empty = engine::TextureCache::shared().reloadAllTextures();
    if (empty > 0)
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                  "onSurfaceCreated: %d texture(s) could not be reloaded and stay empty", empty);
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.postNotification(NOTIFY_ENGINE_COME_TO_FOREGROUND);
    restoreDefaultGLState();
    onSurfaceRotated(width, height);
    center.postNotification(NOTIFY_SYSTEM_PUZZLE_RELOADING);
}

// The first surface: the controller, the notifier and the start-up scene.
void startApplication(int width, int height)
{
    engine::Director& director = engine::Director::shared();
    // A negative size would become a negative window; without area the
    // frame stays unknown (0 by 0) until the host reports a size change.
    if (width <= 0 || height <= 0) {
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                  "onSurfaceCreated: a surface of %d by %d has no area; the frame waits for the next size", width,
                  height);
        width = 0;
        height = 0;
    }
    director.setFrameSize(sizeOf(width, height));
    GenericAppController* controller = createAppController();
    controller->run();
    startSharedChangeNotifier();
    if (engine::Scene* startup = createStartupScene(controller->getFamilyColorMid()))
        director.runWithScene(startup);
}

} // namespace

void onSurfaceCreated(int width, int height)
{
    engine::Director& director = engine::Director::shared();
    if (director.hasGLView())
        reloadGLResources(width, height);
    else
        startApplication(width, height);

    // A test may have made and launched a controller without a surface; the
    // engine then has a GL view but no notifier yet.
    QVChangeNotifier* notifier = startSharedChangeNotifier();
    GenericAppController* controller = getAppController();
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (controller && (!puzzle || puzzle->getPuzzleId()->str() != getPuzzleId())) {
        director.popToRootScene();
        controller->loadPuzzle(getPuzzleId());
    }
    notifier->onPuzzleChanged(nullptr);
}

void onSurfaceRotated(int width, int height)
{
    if (width <= 0 || height <= 0) {
        host::log(host::LogPriority::Warn, QVAppUtils::getLogTag(),
                  "onSurfaceRotated: a surface of %d by %d has no area, ignored", width, height);
        return;
    }
    engine::Director& director = engine::Director::shared();
    engine::Size size = sizeOf(width, height);
    if (director.getFrameSize() == size)
        return;
    director.setFrameSize(size);
    director.setDesignResolutionSize(size, engine::ResolutionPolicy::ShowAll);

    engine::LayerColor* background = findFirstChildOfClass<engine::LayerColor>(director.getRunningScene());
    QVGenGuiBoard* board = getRunningSceneBoardView();
    if (background)
        background->changeWidthAndHeight(size.width, size.height);
    if (board)
        board->rotateBoardToOrientation();
}
