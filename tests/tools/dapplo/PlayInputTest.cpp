// The mouse and the keys of `dapplo play` as fingers and menu actions. The
// events go through SDL's own queue with its dummy video driver: no X
// server, no window on a screen.

#include "tools/dapplo/PlayInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Phase = PlayTouch::Phase;

// The window handed to the translator. A mirrored second finger sits at (width - x, height - y),
// so a press at (100, 200) pairs with (540 - 100, 960 - 200) = (440, 760).
constexpr int width = 540;
constexpr int height = 960;

// googletest makes a new fixture, and so a new translator, for each test. SDL's queue and modifier
// state belong to the process instead, so SetUp() resets those by hand.
class PlayInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // SDL_Init reads this variable when it picks the video driver, so it has to be set first.
        // The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        // Events still queued, from SDL's start or an earlier test, would otherwise be polled by
        // the first feed() and end up in its result.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_SetModState(KMOD_NONE);
        input.setWindowSize(width, height);
    }

    // Through SDL's queue and back, then translated with the keyboard's
    // modifiers as SDL keeps them.
    std::vector<PlayInputEvent> feed(SDL_Event event)
    {
        std::vector<PlayInputEvent> out;
        EXPECT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // Drains the queue rather than taking one event, so anything else waiting is translated
        // too and appended to the same list in queue order.
        for (SDL_Event polled; SDL_PollEvent(&polled);)
            input.translate(polled, SDL_GetModState(), out);
        return out;
    }
    std::vector<PlayInputEvent> button(Uint32 type, Uint8 which, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return feed(event);
    }
    // The button mask in motion.state stays zero even in the middle of a drag, so the expected
    // moves depend on the press the translator saw earlier, not on this field.
    std::vector<PlayInputEvent> motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return feed(event);
    }
    // The pointer position travels in the event itself, so no motion has to come first. With the
    // normal direction a positive y is a turn away from the user.
    std::vector<PlayInputEvent> wheel(int y, int x, int atY)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.mouseX = x;
        event.wheel.mouseY = atY;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return feed(event);
    }
    // Pushing an event does not change SDL's own modifier state, so SDL_GetModState() stays at
    // KMOD_NONE here and Ctrl or Shift reaches the translator through keysym.mod alone.
    std::vector<PlayInputEvent> key(SDL_Keycode sym, Uint16 mod, bool repeat = false)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return feed(event);
    }

    PlayInput input;
};

// Turns plain touches into the event type feed() returns. Vectors compare element by element, so
// the tests also pin the order, finger 1 before finger 2.
std::vector<PlayInputEvent> touches(std::initializer_list<PlayTouch> list) { return {list.begin(), list.end()}; }

TEST_F(PlayInputTest, LeftButtonIsOneFingerDownMovingAndUp)
{
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200), touches({{Phase::Began, 1, 100, 200}}));
    EXPECT_TRUE(input.hasFingerDown());
    EXPECT_EQ(motion(130, 210), touches({{Phase::Moved, 1, 130, 210}}));
    // A motion to where the finger is already adds nothing.
    EXPECT_TRUE(motion(130, 210).empty());
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 210), touches({{Phase::Ended, 1, 130, 210}}));
    EXPECT_FALSE(input.hasFingerDown());
    // Without a button the pointer is no finger.
    EXPECT_TRUE(motion(10, 10).empty());
}

TEST_F(PlayInputTest, CtrlPressPlacesASecondFingerMirroredThatPinches)
{
    // SDL's mouse button events have no modifier field, so Ctrl has to come from the state feed()
    // reads with SDL_GetModState().
    SDL_SetModState(KMOD_LCTRL);
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200),
              touches({{Phase::Began, 1, 100, 200}, {Phase::Began, 2, 440, 760}}));
    SDL_SetModState(KMOD_NONE); // the fingers stay two until the button lifts
    // The mirror is worked out anew: 540 - 80 = 460 and 960 - 180 = 780. The first finger goes 20
    // left and 20 up, the second 20 right and 20 down, which spreads them.
    EXPECT_EQ(motion(80, 180), touches({{Phase::Moved, 1, 80, 180}, {Phase::Moved, 2, 460, 780}}));
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 80, 180),
              touches({{Phase::Ended, 1, 80, 180}, {Phase::Ended, 2, 460, 780}}));
}

TEST_F(PlayInputTest, RightButtonDragMovesTwoFingersTogether)
{
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200),
              touches({{Phase::Began, 1, 100, 200}, {Phase::Began, 2, 440, 760}}));
    // Here the second finger takes the same step as the first, +20 and -50, from (440, 760) to
    // (460, 710). Mirroring would have put it at (420, 810).
    EXPECT_EQ(motion(120, 150), touches({{Phase::Moved, 1, 120, 150}, {Phase::Moved, 2, 460, 710}}));
    // The other button while the fingers are down is a third finger: none.
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 150).empty());
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 150).empty());
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 120, 150),
              touches({{Phase::Ended, 1, 120, 150}, {Phase::Ended, 2, 460, 710}}));
}

TEST_F(PlayInputTest, LeavingTheWindowCancelsTheFingers)
{
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    // The cancelled touch keeps the finger's last position inside the window, (100, 200), not the
    // -5 that caused it.
    EXPECT_EQ(motion(-5, 200), touches({{Phase::Cancelled, 1, 100, 200}}));
    // The release that follows belongs to no finger any more.
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -5, 200).empty());

    SDL_SetModState(KMOD_LCTRL);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    EXPECT_EQ(feed(leave), touches({{Phase::Cancelled, 1, 100, 200}, {Phase::Cancelled, 2, 440, 760}}));
    EXPECT_FALSE(input.hasFingerDown());
}

TEST_F(PlayInputTest, APressOutsideTheWindowIsNoFinger)
{
    // Columns run from 0 to 539, so x = 540 is the first one outside while y = 10 is inside: the
    // width is an exclusive bound.
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, width, 10).empty());
    EXPECT_FALSE(input.hasFingerDown());
}

// The distance between the two fingers of a wheel's pinch, first and last.
std::pair<float, float> pinchSpan(const std::vector<PlayInputEvent>& events)
{
    // One list of x positions for each finger, in event order, so front() is the press and back()
    // the release. Both fingers must occur, because front() and back() on an empty vector are
    // undefined.
    std::vector<float> firstX, secondX;
    for (const PlayInputEvent& event : events) {
        const auto& touch = std::get<PlayTouch>(event);
        (touch.id == PlayInput::firstFinger ? firstX : secondX).push_back(touch.x);
    }
    return {secondX.front() - firstX.front(), secondX.back() - firstX.back()};
}

TEST_F(PlayInputTest, WheelIsAShortPinchAroundThePointer)
{
    std::vector<PlayInputEvent> in = wheel(1, 270, 400);
    // Two presses and two releases make the 4; each of the wheelMoves steps adds one move for each
    // finger.
    ASSERT_EQ(in.size(), 4u + 2 * PlayInput::wheelMoves);
    // The fingers start 100 pixels to either side of the pointer at x = 270, that is at 170 and
    // 370, a first span of 200.
    EXPECT_EQ(std::get<PlayTouch>(in.front()), (PlayTouch{Phase::Began, 1, 170, 400}));
    EXPECT_EQ(std::get<PlayTouch>(in[1]), (PlayTouch{Phase::Began, 2, 370, 400}));
    for (const PlayInputEvent& event : in) {
        const auto& touch = std::get<PlayTouch>(event);
        EXPECT_TRUE(touch.id == 1 || touch.id == 2);
        EXPECT_EQ(touch.y, 400);
    }
    EXPECT_EQ(std::get<PlayTouch>(in.back()).phase, Phase::Ended);
    auto [startIn, endIn] = pinchSpan(in);
    EXPECT_GT(endIn, startIn) << "wheel up zooms in: the fingers move apart";

    auto [startOut, endOut] = pinchSpan(wheel(-1, 270, 400));
    EXPECT_LT(endOut, startOut) << "wheel down zooms out: the fingers close";

    // Not while the button holds a finger down.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    EXPECT_TRUE(wheel(1, 100, 200).empty());
}

TEST_F(PlayInputTest, KeysAreTheMenuActions)
{
    struct Row {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        std::vector<PlayInputEvent> expected;
    };
    // Z, Y, R and slash appear with and without a modifier, because it decides the result: R
    // redoes, Ctrl+R restarts. Left and right Ctrl both occur.
    const std::vector<Row> rows = {
        {"Ctrl+Z undoes", SDLK_z, KMOD_LCTRL, {PlayAction::Undo}},
        {"U undoes", SDLK_u, KMOD_NONE, {PlayAction::Undo}},
        {"Z alone is nothing", SDLK_z, KMOD_NONE, {}},
        {"Ctrl+Y redoes", SDLK_y, KMOD_RCTRL, {PlayAction::Redo}},
        {"Y alone is nothing", SDLK_y, KMOD_NONE, {}},
        {"R redoes", SDLK_r, KMOD_NONE, {PlayAction::Redo}},
        {"Ctrl+R restarts", SDLK_r, KMOD_LCTRL, {PlayAction::Restart}},
        {"H hints", SDLK_h, KMOD_NONE, {PlayAction::Hint}},
        {"E checks", SDLK_e, KMOD_NONE, {PlayAction::Check}},
        {"F fixes", SDLK_f, KMOD_NONE, {PlayAction::Fix}},
        {"S is the smart-fill action", SDLK_s, KMOD_NONE, {PlayAction::SmartFill}},
        {"P flips the precision cursor", SDLK_p, KMOD_NONE, {PlayAction::TogglePrecisionCursor}},
        {"L flips the alternative long press", SDLK_l, KMOD_NONE, {PlayAction::ToggleAltLongPress}},
        {"A flips the automatic fill", SDLK_a, KMOD_NONE, {PlayAction::ToggleAutoFill}},
        {"W flips the automatic errors", SDLK_w, KMOD_NONE, {PlayAction::ToggleShowErrors}},
        {"M flips the smart fill", SDLK_m, KMOD_NONE, {PlayAction::ToggleSmartFill}},
        {"F1 is the key map", SDLK_F1, KMOD_NONE, {PlayAction::Help}},
        {"? is the key map", SDLK_SLASH, KMOD_LSHIFT, {PlayAction::Help}},
        {"/ alone is nothing", SDLK_SLASH, KMOD_NONE, {}},
        {"an unknown key is nothing", SDLK_q, KMOD_NONE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(key(row.sym, row.mod), row.expected);
    }
    // A held key repeats nothing: one undo per press.
    EXPECT_TRUE(key(SDLK_u, KMOD_NONE, true).empty());
}

TEST_F(PlayInputTest, EachSettingActionNamesItsStoreKey)
{
    struct Row {
        PlayAction action;
        const char* key;
    };
    const Row rows[] = {
        {PlayAction::TogglePrecisionCursor, "Settings-PrecisionCursor"},
        {PlayAction::ToggleAltLongPress, "Settings-AltLongPress"},
        {PlayAction::ToggleAutoFill, "Settings-AutoFill"},
        {PlayAction::ToggleShowErrors, "Settings-ShowErrors"},
        {PlayAction::ToggleSmartFill, "Settings-SmartFill"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(playSettingKey(row.action), row.key);
    // Undo and SmartFill have no stored setting and give null, so a caller has to test the key
    // before using it.
    EXPECT_EQ(playSettingKey(PlayAction::Undo), nullptr);
    EXPECT_EQ(playSettingKey(PlayAction::SmartFill), nullptr) << "the action is not the setting";
}

} // namespace
