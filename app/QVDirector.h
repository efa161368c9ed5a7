#pragma once

#include "engine/base/Ref.h"

// A place for the board views to ask the frame driver to pause and play.
// None of its operations changes anything: the engine's frame driver keeps
// running, and isPaused answers true throughout (its counter is never
// moved off zero).
class QVDirector : public engine::Ref {
public:
    // Autoreleased.
    static QVDirector* create();

    void pauseDirector();
    void playDirector();
    void pauseDirectorAction(float seconds);
    bool isPaused() const { return pauseCount_ == 0; }

private:
    QVDirector() = default;
    int pauseCount_ = 0;
    [[maybe_unused]] bool flag_ = false;
};
