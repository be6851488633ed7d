#include "render/input_mapper.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace karanlik {
namespace {

using Phase = InputMapper::Phase;

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class Mapper : public ::testing::Test {
protected:
    void Send(const SDL_Event& e) { m.Handle(e, 1280, 720); }
    InputMapper m;
};

TEST_F(Mapper, MovementKeysMakeAJoystickDirectionNoLongerThanOne) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        glm::vec2 expected;
    } cases[] = {{{}, {0, 0}},
                 {{SDLK_w}, {0, 1}},
                 {{SDLK_UP}, {0, 1}},
                 {{SDLK_s}, {0, -1}},
                 {{SDLK_a}, {-1, 0}},
                 {{SDLK_RIGHT}, {1, 0}},
                 {{SDLK_w, SDLK_d}, {0.70710678f, 0.70710678f}},
                 {{SDLK_w, SDLK_s}, {0, 0}}};
    for (const Case& c : cases) {
        InputMapper fresh;
        for (SDL_Keycode k : c.keys) fresh.Handle(Key(SDL_KEYDOWN, k), 1280, 720);
        EXPECT_NEAR(fresh.move().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(fresh.move().y, c.expected.y, 1e-5f);
    }
    Send(Key(SDL_KEYDOWN, SDLK_w));
    Send(Key(SDL_KEYUP, SDLK_w));
    EXPECT_EQ(m.move(), glm::vec2(0, 0));
}

TEST_F(Mapper, EscapeIsTheBackKeyForOneFrame) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(m.backPressed());
    m.EndFrame();
    EXPECT_FALSE(m.backPressed());
    EXPECT_TRUE(m.Held(SDLK_ESCAPE));
}

TEST_F(Mapper, AFreeMouseIsPointerZeroWithPhases) {
    Send(Motion(5, 5, 1, 1));  // hovering is nothing
    Send(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
    auto p = m.TakePointers();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].id, 0);
    EXPECT_EQ(p[0].phase, Phase::Began);
    EXPECT_EQ(p[0].pixel, glm::vec2(100, 200));
    p = m.TakePointers();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].phase, Phase::Stationary);
    Send(Motion(110, 200, 10, 0));
    Send(Button(SDL_MOUSEBUTTONUP, 110, 200));
    p = m.TakePointers();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].phase, Phase::Moved);
    EXPECT_EQ(p[1].phase, Phase::Ended);
    EXPECT_TRUE(m.TakePointers().empty());
    EXPECT_EQ(m.TakeLook(), glm::vec2(0, 0)) << "a free mouse does not turn the view";
}

TEST_F(Mapper, ACapturedMouseLooksAndClicksAtTheCrosshair) {
    m.SetCaptured(true);
    Send(Motion(0, 0, 30, -4));
    Send(Motion(0, 0, 5, 1));
    EXPECT_EQ(m.TakeLook(), glm::vec2(35, -3));
    EXPECT_EQ(m.TakeLook(), glm::vec2(0, 0));
    Send(Button(SDL_MOUSEBUTTONDOWN, 3, 3));
    Send(Button(SDL_MOUSEBUTTONUP, 3, 3));
    const auto p = m.TakePointers();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].pixel, glm::vec2(640, 360));
    EXPECT_EQ(p[1].phase, Phase::Ended);
}

TEST_F(Mapper, ReleasingCaptureEndsAPressInProgress) {
    m.SetCaptured(true);
    Send(Button(SDL_MOUSEBUTTONDOWN, 3, 3));
    m.TakePointers();
    m.SetCaptured(false);
    const auto p = m.TakePointers();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].phase, Phase::Ended);
}

TEST_F(Mapper, FingersAreSeparatePointersAtTheSameTime) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.8f));  // the joystick side
    Send(Finger(SDL_FINGERDOWN, 12, 0.7f, 0.5f));  // the look side
    Send(Finger(SDL_FINGERMOTION, 12, 0.75f, 0.5f));
    auto p = m.TakePointers();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].id, 1);
    EXPECT_EQ(p[0].pixel, glm::vec2(128, 576));
    EXPECT_EQ(p[1].id, 2);
    EXPECT_EQ(p[2].phase, Phase::Moved);
    EXPECT_EQ(p[2].pixel.x, 960);
    Send(Finger(SDL_FINGERMOTION, 12, 0.8f, 0.5f));
    p = m.TakePointers();
    ASSERT_EQ(p.size(), 2u) << "the first finger, held still, reports Stationary";
    EXPECT_EQ(p[1].id, 1);
    EXPECT_EQ(p[1].phase, Phase::Stationary);
    Send(Finger(SDL_FINGERUP, 77, 0.1f, 0.8f));
    Send(Finger(SDL_FINGERUP, 12, 0.75f, 0.5f));
    p = m.TakePointers();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].phase, Phase::Ended);
    EXPECT_EQ(p[1].id, 2);
    Send(Finger(SDL_FINGERUP, 999, 0, 0));  // an unknown finger is ignored
    EXPECT_TRUE(m.TakePointers().empty());
}

TEST_F(Mapper, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    SDL_Event e = Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    e.button.which = SDL_TOUCH_MOUSEID;
    Send(e);
    EXPECT_TRUE(m.TakePointers().empty());
}

}  // namespace
}  // namespace karanlik
