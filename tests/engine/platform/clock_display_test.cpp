/*
 * Checks that a time set on the analog and digital clocks reaches what they are bound to: the
 * rotation of the hand transforms and the text of the visuals. Each test builds a small scene,
 * binds the component's references with Reset, then sets times and compares. The analog cases
 * stand alone, while the digital test carries one time from call to call, so its steps depend on
 * their order.
 */
#include "engine/platform/clock_display.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/visual.h"

namespace {

// Where the tip of a hand of unit length points, in the face's plane.
glm::vec3 Tip(const eng::Transform& hand) { return hand.localRotation * glm::vec3(0, 1, 0); }

TEST(AnalogClock, HandsTurnClockwiseFromTwelve) {
    eng::Scene scene("clock");
    eng::Object& face = scene.CreateObject("Face");
    auto& clock = face.AddComponent<eng::AnalogClock>();
    eng::Object& h = scene.CreateObject("Hour", &face);
    eng::Object& m = scene.CreateObject("Minute", &face);
    eng::Object& s = scene.CreateObject("Second", &face);
    clock.hourHand.Reset(&h.transform);
    clock.minuteHand.Reset(&m.transform);
    clock.secondHand.Reset(&s.transform);

    struct Case {
        int hours, minutes, seconds;
        glm::vec3 hour, minute, second;
    };
    // Hands move continuously. At 18:30 the hour hand is at 6.5 * 30 = 195 degrees clockwise, so
    // its tip is (sin 195, cos 195) = (-0.2588, -0.9659).
    const Case cases[] = {
        {12, 0, 0, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
        {3, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {18, 30, 0, {-0.2588f, -0.9659f, 0}, {0, -1, 0}, {0, 1, 0}},  // the hour hand between
        {9, 45, 0, {-0.9239f, 0.3827f, 0}, {-1, 0, 0}, {0, 1, 0}},
        {0, 0, 30, {0.0044f, 1, 0}, {0.0523f, 0.9986f, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes << ":" << c.seconds);
        clock.SetTime(c.hours, c.minutes, c.seconds);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Tip(h.transform)[i], c.hour[i], 1e-3);
            EXPECT_NEAR(Tip(m.transform)[i], c.minute[i], 1e-3);
            EXPECT_NEAR(Tip(s.transform)[i], c.second[i], 1e-3);
        }
    }
}

TEST(DigitalClock, EachGroupSetsItsOwnPart) {
    eng::Scene scene("clock");
    eng::Object& o = scene.CreateObject("Clock");
    auto& clock = o.AddComponent<eng::DigitalClock>();
    auto& hours = scene.CreateObject("H", &o).AddComponent<eng::Visual>();
    auto& seconds = scene.CreateObject("S", &o).AddComponent<eng::Visual>();
    clock.hours.Reset(&hours);
    clock.seconds.Reset(&seconds);
    clock.SetTime(10 * 3600 + 20 * 60 + 30.75);
    // Setting one group keeps the others, down to the .75 of a second.
    clock.SetHours(7);
    EXPECT_DOUBLE_EQ(clock.time(), 7 * 3600 + 20 * 60 + 30.75);
    clock.SetMinutes(5);
    EXPECT_DOUBLE_EQ(clock.time(), 7 * 3600 + 5 * 60 + 30.75);
    clock.SetSeconds(9);  // a second set starts on the second
    EXPECT_DOUBLE_EQ(clock.time(), 7 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(hours.text, "07");
    EXPECT_EQ(seconds.text, "09");
    // Hours wrap at 24, so 25 shows as 01.
    clock.SetHours(25);
    EXPECT_EQ(hours.text, "01");
}

}  // namespace
