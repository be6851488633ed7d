/*
 * Feeds hand-built SDL events to an InputMapper and checks the three things it gives back: the
 * direction of the held movement keys, a queue of engine events and the summed mouse look. Events
 * go in through Handle together with the size of the drawing area. TakeEvents and TakeLook hand
 * over what has gathered and leave nothing behind, so a second call sees only what came in
 * between. Capture and pointer scale are state of the mapper, set before the mouse events whose
 * reading they change.
 */
#include "render/input_mapper.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "tests/render/sdl_events.h"

namespace render {
namespace {

using eng::InputEvent;
using Type = eng::InputEvent::Type;
constexpr int kMouse = eng::Input::kMouseId;

using sdl_events::Button;
using sdl_events::Finger;
using sdl_events::Key;
using sdl_events::Motion;
using sdl_events::Scan;

// What an event list says, compactly: type, pointer, position.
struct Seen {
    Type type;
    int pointer;
    glm::vec2 at;
    // Positions are compared exactly, with no tolerance, so the coordinates in the tests are
    // chosen to come out as whole pixels.
    bool operator==(const Seen&) const = default;
};
// Keeps the order and number of the events, so comparing two lists also catches an extra, missing
// or swapped event. Key and scroll values are left out and need checks of their own.
std::vector<Seen> Pointers(const std::vector<InputEvent>& events) {
    std::vector<Seen> out;
    for (const InputEvent& e : events) out.push_back({e.type, e.pointer, e.position});
    return out;
}
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the same namespace as Seen.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{type " << static_cast<int>(s.type) << ", pointer " << s.pointer << ", at " << s.at.x
        << "," << s.at.y << "}";
}

class Mapper : public ::testing::Test {
protected:
    // The fixed 1280 × 720 area is what the expected numbers rest on: its centre is (640, 360),
    // and a finger at x 0.1 lands on 128.
    void Send(const SDL_Event& e) { m.Handle(e, 1280, 720); }
    InputMapper m;
};

TEST_F(Mapper, MovementKeysMakeAJoystickDirectionNoLongerThanOne) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        glm::vec2 expected;
    } cases[] = {{{}, {0, 0}},
                 {{SDL_SCANCODE_W}, {0, 1}},
                 {{SDL_SCANCODE_UP}, {0, 1}},
                 {{SDL_SCANCODE_S}, {0, -1}},
                 {{SDL_SCANCODE_A}, {-1, 0}},
                 {{SDL_SCANCODE_RIGHT}, {1, 0}},
                 {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {0.70710678f, 0.70710678f}},
                 {{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}}};
    for (const Case& c : cases) {
        // The keys of a row are never released, so each row needs its own mapper; a shared one
        // would still hold W when the S row begins.
        InputMapper fresh;
        for (SDL_Scancode k : c.keys) fresh.Handle(Scan(SDL_KEYDOWN, k), 1280, 720);
        EXPECT_NEAR(fresh.move().x, c.expected.x, 1e-5f) << c.keys.size() << " keys";
        EXPECT_NEAR(fresh.move().y, c.expected.y, 1e-5f) << c.keys.size() << " keys";
    }
    Send(Scan(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(Scan(SDL_KEYUP, SDL_SCANCODE_W));
    EXPECT_EQ(m.move(), glm::vec2(0, 0));
}

TEST_F(Mapper, WalkingGoesByKeyPositionNotByLetter) {
    SDL_Event e = Key(SDL_KEYDOWN, SDLK_z);  // where an AZERTY keyboard has W
    // The event now says Z by letter and W by position; a mapper that read the letter would leave
    // the direction at (0, 0).
    e.key.keysym.scancode = SDL_SCANCODE_W;
    Send(e);
    EXPECT_EQ(m.move(), glm::vec2(0, 1));
}

TEST_F(Mapper, KeysBecomeEngineKeysEscapeAndBackAreTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        eng::Key key;
    } cases[] = {{SDLK_a, eng::Key::A},
                 {SDLK_x, eng::Key::X},
                 {SDLK_z, eng::Key::Z},
                 {SDLK_0, eng::Key::Num0},
                 {SDLK_9, eng::Key::Num9},
                 {SDLK_ESCAPE, eng::Key::Escape},
                 {SDLK_AC_BACK, eng::Key::Escape},
                 {SDLK_UP, eng::Key::Up},
                 {SDLK_RETURN, eng::Key::Enter},
                 {SDLK_KP_ENTER, eng::Key::Enter},
                 {SDLK_SPACE, eng::Key::Space},
                 {SDLK_LSHIFT, eng::Key::LeftShift},
                 {SDLK_F5, eng::Key::None}};
    for (const Case& c : cases) EXPECT_EQ(InputMapper::KeyOf(c.sdl), c.key) << c.sdl;

    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // held: the repeat is no second press
    Send(Key(SDL_KEYDOWN, SDLK_F5));            // no engine key: nothing
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    // Of the four events sent, the repeat and F5 leave no trace, so one press and one release
    // remain.
    const auto events = m.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, eng::Key::Escape);
    EXPECT_EQ(events[1].type, Type::KeyUp);
    EXPECT_TRUE(m.TakeEvents().empty());
}

TEST_F(Mapper, LosingTheFocusBeingMinimisedOrSentToTheBackgroundIsAFocusLoss) {
    // Only the type and the window event code are filled in; the other fields stay zero.
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Send(window(SDL_WINDOWEVENT_MINIMIZED));
    Send(window(SDL_WINDOWEVENT_RESTORED));
    Send(background);
    // Five events went in; gaining the focus and being restored add nothing, which leaves three.
    const auto events = m.TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    for (const InputEvent& e : events) EXPECT_EQ(e.type, Type::FocusLost);
}

TEST_F(Mapper, AFreeMouseIsTheMousePointer) {
    // The arguments are the position and then the relative movement, so this is a mouse at (5, 6)
    // that moved by (1, 1). A free mouse reports the position and ignores the movement.
    Send(Motion(5, 6, 1, 1));
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));  // only the left one points
    Send(Motion(110, 200, 10, 0));
    Send(Button(SDL_MOUSEBUTTONUP, 110, 200));
    const std::vector<Seen> expected = {{Type::PointerMove, kMouse, {5, 6}},
                                        {Type::PointerDown, kMouse, {100, 200}},
                                        {Type::PointerMove, kMouse, {110, 200}},
                                        {Type::PointerUp, kMouse, {110, 200}}};
    EXPECT_EQ(Pointers(m.TakeEvents()), expected);
    EXPECT_EQ(m.TakeLook(), glm::vec2(0, 0)) << "a free mouse does not turn the view";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Send(wheel);
    const auto events = m.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::Scroll);
    EXPECT_EQ(events[0].scroll, 2.0f);
}

TEST_F(Mapper, ACapturedMouseLooksUpWhenMovedUpAndClicksAtTheCrosshair) {
    m.SetCaptured(true);
    Send(Motion(0, 0, 30, -4));  // right and away from the player: SDL's y grows downwards
    Send(Motion(0, 0, 5, 1));
    // Movements add up until taken, with y turned over: 30 + 5 = 35 across and 4 - 1 = 3 up.
    // Taking the look resets it, so the next call gives zero.
    EXPECT_EQ(m.TakeLook(), glm::vec2(35, 3));
    EXPECT_EQ(m.TakeLook(), glm::vec2(0, 0));
    Send(Button(SDL_MOUSEBUTTONDOWN, 3, 3));
    Send(Button(SDL_MOUSEBUTTONUP, 3, 3));
    // The clicks were sent at (3, 3) but are reported at the centre of the 1280 × 720 area.
    const std::vector<Seen> expected = {{Type::PointerDown, kMouse, {640, 360}},
                                        {Type::PointerUp, kMouse, {640, 360}}};
    EXPECT_EQ(Pointers(m.TakeEvents()), expected) << "motion while captured is no pointer move";
}

TEST_F(Mapper, ChangingCaptureEndsAPressInProgressWhereItWas) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 30, 40));
    // Empties the queue of the press itself, so that the list below holds only what the change of
    // capture caused.
    m.TakeEvents();
    m.SetCaptured(true);
    Send(Button(SDL_MOUSEBUTTONUP, 3, 3));  // the release of the press already ended
    // SetCaptured ends the press with a PointerUp at (30, 40), where it began. The later button
    // release must not add a second one.
    const std::vector<Seen> expected = {{Type::PointerUp, kMouse, {30, 40}}};
    EXPECT_EQ(Pointers(m.TakeEvents()), expected);
}

TEST_F(Mapper, FingersArePointersFromZeroTheLowestFreeIdFirst) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.8f));  // the joystick side
    Send(Finger(SDL_FINGERDOWN, 12, 0.7f, 0.5f));  // the look side
    Send(Finger(SDL_FINGERMOTION, 12, 0.75f, 0.5f));
    Send(Finger(SDL_FINGERUP, 77, 0.1f, 0.8f));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));  // takes the freed 0
    Send(Finger(SDL_FINGERUP, 999, 0, 0));        // a finger we never saw go down
    Send(Finger(SDL_FINGERMOTION, 998, 0, 0));
    // Positions are the normalised ones times the area: 0.1 × 1280 = 128 and 0.8 × 720 = 576.
    // Finger 12 keeps pointer 1 after pointer 0 is freed, and the two unknown fingers add nothing.
    const std::vector<Seen> expected = {{Type::PointerDown, 0, {128, 576}},
                                        {Type::PointerDown, 1, {896, 360}},
                                        {Type::PointerMove, 1, {960, 360}},
                                        {Type::PointerUp, 0, {128, 576}},
                                        {Type::PointerDown, 0, {640, 360}}};
    EXPECT_EQ(Pointers(m.TakeEvents()), expected);
}

TEST_F(Mapper, EventsSdlMakesUpFromTheOtherDeviceAreNotCountedTwice) {
    SDL_Event fromTouch = Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks mouse events it makes from touches with this id, and touches it makes from the
    // mouse with SDL_MOUSE_TOUCHID. Counting them would turn one tap or click into two pointers.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send(fromTouch);
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Send(fromMouse);
    EXPECT_TRUE(m.TakeEvents().empty());
}

// On a screen of scale 2 the window is 1280 × 720 in the mouse's coordinates and 2560 × 1440
// drawable pixels: the pointer lands on the pixel drawn under the mouse, so the button drawn
// there takes the click. Fingers come normalised and need no scale.
TEST_F(Mapper, AtScaleTwoTheMouseIsADrawablePixelPointer) {
    m.SetPointerScale({2, 2});
    m.Handle(Motion(640, 360, 1, 1), 2560, 1440);
    m.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 50), 2560, 1440);
    m.Handle(Button(SDL_MOUSEBUTTONUP, 100, 50), 2560, 1440);
    m.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), 2560, 1440);
    // The mouse is multiplied by the scale, (100, 50) becoming (200, 100). The finger is
    // multiplied by the drawable size alone: 0.5 × 2560 = 1280 and 0.25 × 1440 = 360.
    const std::vector<Seen> expected = {{Type::PointerMove, kMouse, {1280, 720}},
                                        {Type::PointerDown, kMouse, {200, 100}},
                                        {Type::PointerUp, kMouse, {200, 100}},
                                        {Type::PointerDown, 0, {1280, 360}}};
    EXPECT_EQ(Pointers(m.TakeEvents()), expected);
}

}  // namespace
}  // namespace render
