#pragma once

// Takes down what the surface entry point built inside a desktop command
// (change notifier, scenes, main puzzle, controller, the shared factory and
// the utilities' caches), so that a command leaves no object and no state
// behind. Opens its own autorelease pool for what the teardown lets go.
void takeDownApplication();

// Takes the application down (and the settings read) when it goes away, on
// every path of a command that made it through the surface entry point;
// made before the application and after the desktop host, so that it runs
// before the host drains its pool.
class ApplicationSession {
public:
    ApplicationSession() = default;
    ~ApplicationSession();
    ApplicationSession(const ApplicationSession&) = delete;
    ApplicationSession& operator=(const ApplicationSession&) = delete;
};
