/*
 * Checks how raw input events become per-frame state. Each test feeds key, wheel or pointer
 * events, calls BeginFrame, and then reads what that frame sees. A press and release of the same
 * key or pointer that arrive together are spread over successive frames, so game code that looks
 * once a frame misses neither. Events can also come from a source object that is polled as the
 * frame begins. Key names are checked apart from this, without the fixture.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "tests/fresh_start.h"

using namespace eng;

namespace {

class InputState : public test_support::FreshEngine {
protected:
    // Drops keys and pointers still down at the end of a test; the state is static and would be
    // seen by the next one.
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputState, KeysAreHeldAndGoDownForOneFrame) {
    Input::KeyDown(Key::W);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Input::KeyDown(Key::W);  // a repeat is not a new press
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    Input::KeyUp(Key::W);
    // Releasing one key and pressing another take effect in the same frame; only repeated changes
    // of one key have to wait for each other. W gives +1 on the axis and the down arrow -1.
    Input::KeyDown(Key::Down);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxis("No such axis"), 0.0f);
}

// Four events need four frames: down, up, down, up. The fifth frame has nothing left to apply, so
// the up edge is gone.
TEST_F(InputState, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
    Input::KeyDown(Key::Escape);
    Input::KeyUp(Key::Escape);
    Input::KeyDown(Key::Escape);  // tapped twice: the second press waits its turn too
    Input::KeyUp(Key::Escape);
    for (int press = 0; press < 2; ++press) {
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKey(Key::Escape)) << press;
        EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << press;
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(Key::Escape)) << press;
        EXPECT_TRUE(Input::GetKeyUp(Key::Escape)) << press;
    }
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputState, TheWheelCountsForTheFrameItTurned) {
    Input::Scroll(1.0f);
    Input::Scroll(0.5f);
    Input::BeginFrame();
    // Both turns within the frame add up, 1.0 + 0.5, and these values are exact in a float, so
    // plain equality works.
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputState, PointersGoThroughTheirPhases) {
    Input::PointerDown(0, {10, 10});
    Input::BeginFrame();
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(Input::touchSupported());

    Input::PointerMove(0, {15, 10});
    Input::PointerDown(1, {500, 300});  // a second finger
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(0)->phase, PointerPhase::Moved);
    // From x = 10 to x = 15; the delta covers this frame's movement only and is zero again in a
    // frame without a move.
    EXPECT_EQ(Input::FindPointer(0)->delta, glm::vec2(5, 0));
    EXPECT_EQ(Input::FindPointer(1)->phase, PointerPhase::Began);

    // Taking a pointer marks that id alone, and the mark is still there after the next BeginFrame.
    Input::TakePointer(1);
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(0)->phase, PointerPhase::Stationary);
    EXPECT_EQ(Input::FindPointer(0)->delta, glm::vec2(0, 0));
    EXPECT_TRUE(Input::IsPointerTaken(1));
    EXPECT_FALSE(Input::IsPointerTaken(0));

    // The release brings its own position, which replaces the last one, while pressPosition keeps
    // the place where the finger first went down.
    Input::PointerUp(0, {20, 12});
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(0)->phase, PointerPhase::Ended);
    EXPECT_EQ(Input::FindPointer(0)->position, glm::vec2(20, 12));
    EXPECT_EQ(Input::FindPointer(0)->pressPosition, glm::vec2(10, 10));
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(0), nullptr);
    EXPECT_NE(Input::FindPointer(1), nullptr);
}

// Down, up and down again take one frame each, so the second press at (200, 200) shows only in the
// third frame.
TEST_F(InputState, APressAndReleaseBeforeAFrameIsSeenDownThenUp) {
    Input::PointerDown(Input::kMouseId, {100, 100});
    Input::PointerUp(Input::kMouseId, {100, 100});
    Input::PointerDown(Input::kMouseId, {200, 200});  // and again
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(Input::kMouseId)->phase, PointerPhase::Began);
    EXPECT_FALSE(Input::touchSupported()) << "the mouse is not a touch screen";
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(Input::kMouseId)->phase, PointerPhase::Ended);
    Input::BeginFrame();
    ASSERT_NE(Input::FindPointer(Input::kMouseId), nullptr);
    EXPECT_EQ(Input::FindPointer(Input::kMouseId)->phase, PointerPhase::Began);
    EXPECT_EQ(Input::FindPointer(Input::kMouseId)->position, glm::vec2(200, 200));
}

TEST_F(InputState, AnInjectedSourceIsPolledEachFrame) {
    struct Script : InputSource {
        int frame = 0;
        void Poll(std::vector<InputEvent>& out) override {
            // The counter is compared before it is incremented: the first poll sees 0 and sends
            // nothing, the second sees 1 and sends Escape, later ones send nothing.
            if (frame++ == 1) out.push_back({InputEvent::Type::KeyDown, Key::Escape, 0, {}, 0});
        }
    };
    Input::SetSource(std::make_shared<Script>());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST(InputKeys, NamesRoundTrip) {
    EXPECT_EQ(Input::KeyFromName("W"), Key::W);
    EXPECT_EQ(Input::KeyFromName("escape"), Key::Escape);
    // Two names lead to Escape, so going from name to key and back need not return the same name.
    EXPECT_EQ(Input::KeyFromName("back"), Key::Escape);
    EXPECT_EQ(Input::KeyFromName("7"), Key::Num7);
    EXPECT_EQ(Input::KeyFromName("f13"), Key::None);
    EXPECT_STREQ(Input::KeyName(Key::Space), "space");
}

}  // namespace
