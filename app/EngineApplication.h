#pragma once

#include "engine/base/Ref.h"

#include <string>

// The engine's application object: one per process, reached through
// sharedApplication(). The engine calls its lifecycle callbacks; `run`
// starts the application by calling the launch callback.
//
// It lives in app/ rather than in the engine because nothing but the
// application controller derives from it, and the engine's scene layer needs
// nothing of it. It is reference counted so that it can be the sender of the
// notifications it posts.
class EngineApplication : public engine::Ref {
public:
    // Ids of getTargetPlatform; only Android and the desktop are told apart.
    enum class Platform { Desktop = 0, Android = 1 };

    // The application registered last, or null when none exists.
    static EngineApplication* sharedApplication();

    // Launch: configure the engine. False stops the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The engine application's own operations, not overridden by the
    // controllers. The frame interval is the director's.
    virtual void setAnimationInterval(double seconds);
    virtual std::string getCurrentLanguage() const;
    virtual Platform getTargetPlatform() const;

    double getAnimationInterval() const;

    // Runs the launch callback; answers its result.
    bool run();

protected:
    // Registers the new object as the shared application.
    EngineApplication();
    // Unregisters it when it is the shared application.
    ~EngineApplication() override;
};
