#pragma once

#include "engine/base/Ref.h"

// A place for the board views to ask the frame driver to pause and play.
// None of its operations changes the frame driver: the engine keeps running,
// and isPaused answers true throughout (its counter is never moved off
// zero). The requests are only counted, so that one can tell they arrive.
class QVDirector : public engine::Ref {
public:
    // Autoreleased.
    static QVDirector* create();

    void pauseDirector();
    void playDirector();
    void pauseDirectorAction(float seconds);
    bool isPaused() const { return pauseCount_ == 0; }

    // How many pauseDirector and playDirector calls have arrived.
    int getPauseRequests() const { return pauseRequests_; }
    int getPlayRequests() const { return playRequests_; }

private:
    QVDirector() = default;
    int pauseCount_ = 0;
    [[maybe_unused]] bool flag_ = false;
    int pauseRequests_ = 0;
    int playRequests_ = 0;
};
