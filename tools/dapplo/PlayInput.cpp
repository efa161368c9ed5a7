/*
 * Turns SDL mouse and keyboard events into finger events and menu actions, appended to the
 * caller's list in the order they should be delivered. translate() picks the handler by event
 * type. A press chooses a mode, and that mode decides how motion, release and cancelling treat one
 * or two fingers until it returns to None; the wheel and the keys leave it alone. The window size
 * must be set first, and again after a resize, because it bounds the presses and places the
 * mirrored finger.
 */
#include "tools/dapplo/PlayInput.h"

namespace {

PlayTouch touch(PlayTouch::Phase phase, int id, float x, float y) { return PlayTouch{phase, id, x, y}; }

} // namespace

// The play loop uses null to tell a plain action from a setting: with a key it flips the stored
// value, without one it runs the action itself.
const char* playSettingKey(PlayAction action)
{
    switch (action) {
    case PlayAction::TogglePrecisionCursor: return "Settings-PrecisionCursor";
    case PlayAction::ToggleAltLongPress: return "Settings-AltLongPress";
    case PlayAction::ToggleAutoFill: return "Settings-AutoFill";
    case PlayAction::ToggleShowErrors: return "Settings-ShowErrors";
    case PlayAction::ToggleSmartFill: return "Settings-SmartFill";
    default: return nullptr;
    }
}

const char* playActionName(PlayAction action)
{
    switch (action) {
    case PlayAction::Undo: return "undo";
    case PlayAction::Redo: return "redo";
    case PlayAction::Hint: return "hint";
    case PlayAction::Check: return "check";
    case PlayAction::Fix: return "fix";
    case PlayAction::Restart: return "restart";
    case PlayAction::SmartFill: return "smart fill";
    case PlayAction::TogglePrecisionCursor: return "precision cursor";
    case PlayAction::ToggleAltLongPress: return "alternative long press";
    case PlayAction::ToggleAutoFill: return "automatic fill";
    case PlayAction::ToggleShowErrors: return "automatic errors";
    case PlayAction::ToggleSmartFill: return "smart fill setting";
    case PlayAction::Help: return "help";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new enumerator has no name here.
    return "?";
}

// Written by hand, so it has to follow key(), pressed() and wheel() whenever a binding changes.
// The --help footer and the help action print this same text.
const char* playKeyMap()
{
    return "  left button         one finger: tap, long press, drag (leaving the window\n"
           "                      cancels it)\n"
           "  Ctrl + left drag    two fingers mirrored about the window's centre: pinch\n"
           "  right drag          two fingers moving together: pan\n"
           "  wheel               zoom around the pointer (a short pinch)\n"
           "  Ctrl+Z or U         undo\n"
           "  Ctrl+Y or R         redo\n"
           "  H                   hint: the next move's category, and the move shown\n"
           "  E                   check: the wrong cells shown, their count in the title\n"
           "  F                   fix the wrong cells\n"
           "  Ctrl+R              restart (clear the board)\n"
           "  S                   smart-fill action\n"
           "  P, L, A, W, M       flip a setting: precision cursor, alternative long press,\n"
           "                      automatic fill, automatic errors, smart fill\n"
           "  F1 or ?             this key map\n";
}

void PlayInput::setWindowSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

bool PlayInput::insideWindow(float x, float y) const
{
    // The far edges are outside: in a window 540 wide, x = 539 is in and x = 540 is out. Until
    // setWindowSize is called both sides are 0, so presses and wheel turns do nothing.
    return x >= 0 && y >= 0 && x < static_cast<float>(width_) && y < static_cast<float>(height_);
}

void PlayInput::translate(const SDL_Event& event, SDL_Keymod modifiers, std::vector<PlayInputEvent>& out)
{
    switch (event.type) {
    // Ctrl counts only at the press: pressing or letting go of it during a drag does not change
    // the gesture.
    case SDL_MOUSEBUTTONDOWN: pressed(event.button, modifiers, out); break;
    case SDL_MOUSEMOTION:
        if (mode_ != Mode::None)
            moved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), out);
        break;
    case SDL_MOUSEBUTTONUP: released(event.button, out); break;
    case SDL_MOUSEWHEEL: wheel(event.wheel, out); break;
    case SDL_KEYDOWN: key(event.key, out); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            cancelFingers(out);
        break;
    default: break;
    }
}

void PlayInput::cancelFingers(std::vector<PlayInputEvent>& out)
{
    if (mode_ == Mode::None)
        return;
    // Each finger is cancelled at its last reported place. With the mode back at None, further
    // motion and the eventual release of the button are ignored until a new press.
    out.push_back(touch(PlayTouch::Phase::Cancelled, firstFinger, firstX_, firstY_));
    if (mode_ != Mode::One)
        out.push_back(touch(PlayTouch::Phase::Cancelled, secondFinger, secondX_, secondY_));
    mode_ = Mode::None;
    button_ = 0;
}

void PlayInput::pressed(const SDL_MouseButtonEvent& button, SDL_Keymod modifiers, std::vector<PlayInputEvent>& out)
{
    // One gesture at a time: another button while one is held is ignored,
    // as a third finger would be.
    if (mode_ != Mode::None || (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT))
        return;
    float x = static_cast<float>(button.x), y = static_cast<float>(button.y);
    if (!insideWindow(x, y))
        return;
    button_ = button.button;
    firstX_ = x;
    firstY_ = y;
    out.push_back(touch(PlayTouch::Phase::Began, firstFinger, x, y));
    // Ctrl matters for the left button only; a right press is a pan with or without it.
    if (button.button == SDL_BUTTON_LEFT && !(modifiers & KMOD_CTRL)) {
        mode_ = Mode::One;
        return;
    }
    mode_ = button.button == SDL_BUTTON_RIGHT ? Mode::Pan : Mode::Pinch;
    // Mirrored through the window's centre: in a 540x960 window a press at (100, 200) puts the
    // second finger at (440, 760).
    secondX_ = static_cast<float>(width_) - x;
    secondY_ = static_cast<float>(height_) - y;
    out.push_back(touch(PlayTouch::Phase::Began, secondFinger, secondX_, secondY_));
}

void PlayInput::moved(float x, float y, std::vector<PlayInputEvent>& out)
{
    // The window grabs the mouse while a button is down, so the pointer can
    // go beyond its edges: that is the finger leaving the screen.
    if (!insideWindow(x, y)) {
        cancelFingers(out);
        return;
    }
    float dx = x - firstX_, dy = y - firstY_;
    if (dx == 0 && dy == 0)
        return;
    firstX_ = x;
    firstY_ = y;
    out.push_back(touch(PlayTouch::Phase::Moved, firstFinger, x, y));
    if (mode_ == Mode::One)
        return;
    // If a press at (100, 200) in a 540x960 window moves on to (110, 205), a pinch puts the second
    // finger at (430, 755), closing in, and a pan puts it at (450, 765), keeping the distance.
    if (mode_ == Mode::Pinch) {
        secondX_ = static_cast<float>(width_) - x;
        secondY_ = static_cast<float>(height_) - y;
    } else {
        secondX_ += dx;
        secondY_ += dy;
    }
    out.push_back(touch(PlayTouch::Phase::Moved, secondFinger, secondX_, secondY_));
}

void PlayInput::released(const SDL_MouseButtonEvent& button, std::vector<PlayInputEvent>& out)
{
    // Only the button that began the gesture ends it; the release of another one pressed meanwhile
    // is ignored.
    if (mode_ == Mode::None || button.button != button_)
        return;
    // Lifted where the last motion left the fingers: a release elsewhere
    // (outside the window) has cancelled them already.
    out.push_back(touch(PlayTouch::Phase::Ended, firstFinger, firstX_, firstY_));
    if (mode_ != Mode::One)
        out.push_back(touch(PlayTouch::Phase::Ended, secondFinger, secondX_, secondY_));
    mode_ = Mode::None;
    button_ = 0;
}

void PlayInput::wheel(const SDL_MouseWheelEvent& wheel, std::vector<PlayInputEvent>& out)
{
    if (mode_ != Mode::None || wheel.y == 0)
        return;
    float x = static_cast<float>(wheel.mouseX), y = static_cast<float>(wheel.mouseY);
    if (!insideWindow(x, y))
        return;
    // Only the sign counts: an event reporting several notches makes the same pinch as one notch.
    // SDL's flipped direction means its values are reversed, so the sign is turned back.
    int up = wheel.y > 0 ? 1 : -1;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        up = -up;
    // Two fingers either side of the pointer, moving apart to zoom in and
    // together to zoom out: the recogniser keeps their midpoint, the
    // pointer, in place.
    float half = wheelHalfSpan;
    out.push_back(touch(PlayTouch::Phase::Began, firstFinger, x - half, y));
    out.push_back(touch(PlayTouch::Phase::Began, secondFinger, x + half, y));
    // Wheel up takes `half` from 100 through 108, 116 and 124 to 132, so the fingers go from 200
    // to 264 pixels apart; wheel down ends at 68, or 136 apart. Only the pointer has to be inside
    // the window: near an edge the fingers may lie beyond it.
    for (int i = 0; i < wheelMoves; ++i) {
        half += static_cast<float>(up) * wheelStep;
        out.push_back(touch(PlayTouch::Phase::Moved, firstFinger, x - half, y));
        out.push_back(touch(PlayTouch::Phase::Moved, secondFinger, x + half, y));
    }
    out.push_back(touch(PlayTouch::Phase::Ended, secondFinger, x + half, y));
    out.push_back(touch(PlayTouch::Phase::Ended, firstFinger, x - half, y));
}

void PlayInput::key(const SDL_KeyboardEvent& key, std::vector<PlayInputEvent>& out)
{
    if (key.repeat)
        return;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    // -1 stands for no action, which works because the enumerators count up from 0. Z and Y need
    // Ctrl and R changes meaning with it; the other letters ignore it, so Ctrl+S still
    // smart-fills.
    auto action = [&]() -> int {
        switch (key.keysym.sym) {
        case SDLK_z: return ctrl ? static_cast<int>(PlayAction::Undo) : -1;
        case SDLK_u: return static_cast<int>(PlayAction::Undo);
        case SDLK_y: return ctrl ? static_cast<int>(PlayAction::Redo) : -1;
        case SDLK_r: return static_cast<int>(ctrl ? PlayAction::Restart : PlayAction::Redo);
        case SDLK_h: return static_cast<int>(PlayAction::Hint);
        case SDLK_e: return static_cast<int>(PlayAction::Check);
        case SDLK_f: return static_cast<int>(PlayAction::Fix);
        case SDLK_s: return static_cast<int>(PlayAction::SmartFill);
        case SDLK_p: return static_cast<int>(PlayAction::TogglePrecisionCursor);
        case SDLK_l: return static_cast<int>(PlayAction::ToggleAltLongPress);
        case SDLK_a: return static_cast<int>(PlayAction::ToggleAutoFill);
        case SDLK_w: return static_cast<int>(PlayAction::ToggleShowErrors);
        case SDLK_m: return static_cast<int>(PlayAction::ToggleSmartFill);
        case SDLK_F1:
        case SDLK_QUESTION: return static_cast<int>(PlayAction::Help);
        // SDL reports the key without Shift applied, so on layouts where ? is Shift and / it
        // arrives as a slash with Shift held.
        case SDLK_SLASH: return shift ? static_cast<int>(PlayAction::Help) : -1;
        default: return -1;
        }
    }();
    if (action >= 0)
        out.push_back(static_cast<PlayAction>(action));
}
