/*
 * Keeps one process-wide pointer to the application object, which the constructor sets and the
 * destructor clears, and leaves the frame interval to the director, so that no second copy of it
 * exists here.
 */
#include "app/EngineApplication.h"

#include "engine/scene/Director.h"

namespace {
EngineApplication* sharedInstance = nullptr;
}

EngineApplication* EngineApplication::sharedApplication() { return sharedInstance; }

EngineApplication::EngineApplication() { sharedInstance = this; }

EngineApplication::~EngineApplication()
{
    // A successor made before this object goes has already taken over the pointer; clearing it
    // without this test would unregister the live application.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

void EngineApplication::setAnimationInterval(double seconds)
{
    engine::Director::shared().setAnimationInterval(seconds);
}

double EngineApplication::getAnimationInterval() const { return engine::Director::shared().getAnimationInterval(); }

std::string EngineApplication::getCurrentLanguage() const { return "en"; }

EngineApplication::Platform EngineApplication::getTargetPlatform() const
{
#if defined(__ANDROID__)
    return Platform::Android;
#else
    return Platform::Desktop;
#endif
}

bool EngineApplication::run() { return applicationDidFinishLaunching(); }
