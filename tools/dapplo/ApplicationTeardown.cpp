/*
 * Tears down the application's shared objects in a fixed order, with the settings reset last, by
 * the session's destructor.
 */
#include "tools/dapplo/ApplicationTeardown.h"

#include "app/AppController.h"
#include "app/QVChangeNotifier.h"
#include "generic/utils/QVAppUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Settings.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"

void takeDownApplication()
{
    // Declared first, so it is destroyed last, after the steps below have let go of their objects.
    engine::AutoreleasePool pool;
    destroySharedChangeNotifierForTesting();
    engine::Director::shared().reset();
    QVGenPuzzle::releaseMainPuzzle();
    destroyAppControllerForTesting();
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    QVAppUtils::resetForTesting();
}

ApplicationSession::~ApplicationSession()
{
    takeDownApplication();
    engine::Settings::shared().reset();
}
