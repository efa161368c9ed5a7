#pragma once

#include <SDL.h>

#include <string>
#include <variant>
#include <vector>

// What the mouse and the keyboard of `dapplo play` mean on the phone: the
// mouse is one finger, or two; the keys are the puzzle screen's menu. The
// mapping keeps no reference to the core: it turns SDL events into finger
// events and menu actions, which the play session hands to the renderer's
// touch entries and the native methods. Kept apart so that it can be tested
// with SDL's dummy video driver, without a window on a screen.

// A finger event in view coordinates (window pixels, origin top-left, y
// down), as the renderer's touch entries take it.
struct PlayTouch {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
    int id = 0;
    float x = 0;
    float y = 0;

    bool operator==(const PlayTouch&) const = default;
};

// A menu action of the host's puzzle screen.
enum class PlayAction {
    Undo,
    Redo,
    Hint,      // nativeGetNextMoveHintCategory, then nativeShowAssistant
    Check,     // nativeShowErrors
    Fix,       // nativeFixErrors
    Restart,   // nativeRestart
    SmartFill, // nativeSmartFill
    // A setting flipped, written and posted (nativeSettingsChanged).
    TogglePrecisionCursor,
    ToggleAltLongPress,
    ToggleAutoFill,
    ToggleShowErrors,
    ToggleSmartFill,
    Help, // the key map on standard output
};

using PlayInputEvent = std::variant<PlayTouch, PlayAction>;

// The settings key an action flips; null for the other actions.
const char* playSettingKey(PlayAction action);
// A short name for log lines and the title ("undo", "hint", ...).
const char* playActionName(PlayAction action);

// The key map, one line a key, as F1 and `dapplo play --help` print it.
const char* playKeyMap();

class PlayInput {
public:
    // The finger ids: the mouse's own finger, and the second finger of
    // pinches, two-finger pans and the wheel.
    static constexpr int firstFinger = 1;
    static constexpr int secondFinger = 2;
    // The wheel's pinch: the fingers start this far either side of the
    // pointer and move out (wheel up) or in, in a few moves, far enough to
    // leave the recogniser's dead zone on any window.
    static constexpr float wheelHalfSpan = 100;
    static constexpr float wheelStep = 8;
    static constexpr int wheelMoves = 4;

    // The window's size in pixels: the mirror of the second finger, and
    // where a finger leaves the window.
    void setWindowSize(int width, int height);

    // Appends what `event` means to `out`; `modifiers` are the keyboard's at
    // the time (SDL_GetModState). Events that mean nothing add nothing.
    void translate(const SDL_Event& event, SDL_Keymod modifiers, std::vector<PlayInputEvent>& out);

    // Every finger still down is cancelled (the window was hidden or is
    // closing).
    void cancelFingers(std::vector<PlayInputEvent>& out);

    bool hasFingerDown() const { return mode_ != Mode::None; }

private:
    // None: no finger down. One: the left button alone. Pinch: the second
    // finger mirrors the first about the window's centre. Pan: the second
    // finger moves with the first.
    enum class Mode { None, One, Pinch, Pan };

    void pressed(const SDL_MouseButtonEvent& button, SDL_Keymod modifiers, std::vector<PlayInputEvent>& out);
    void moved(float x, float y, std::vector<PlayInputEvent>& out);
    void released(const SDL_MouseButtonEvent& button, std::vector<PlayInputEvent>& out);
    void wheel(const SDL_MouseWheelEvent& wheel, std::vector<PlayInputEvent>& out);
    void key(const SDL_KeyboardEvent& key, std::vector<PlayInputEvent>& out);
    bool insideWindow(float x, float y) const;

    int width_ = 0;
    int height_ = 0;
    Mode mode_ = Mode::None;
    Uint8 button_ = 0; // the button that holds the fingers down
    float firstX_ = 0, firstY_ = 0;
    float secondX_ = 0, secondY_ = 0;
};
