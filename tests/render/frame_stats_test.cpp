#include "render/frame_stats.h"

#include <gtest/gtest.h>

using render::FrameStats;

namespace {

// F3 turns the app's stage timing on with the display, and the display reads the averages of
// the last half second: frames of 20 ms are 50 frames per second.
TEST(FrameStats, ShowsTheAveragesOfTheLastHalfSecond) {
    eng::App app;
    FrameStats stats;
    EXPECT_EQ(stats.Text(), "fps --");
    stats.Toggle(app);
    EXPECT_TRUE(stats.shown());
    EXPECT_TRUE(app.measureStages);
    eng::FrameStages s;
    s.input = 0.5;
    s.physics = 2.0;
    s.steps = 1;
    s.update = 1.0;
    s.nav = 0.25;
    for (int i = 0; i < 25; ++i) stats.Record(s, 4.0, 20.0);
    const std::string text = stats.Text();
    for (const char* part : {"fps 50", "frame 20.00 ms", "input 0.50", "physics 2.00 (1.0 steps)",
                             "update 1.00", "nav 0.25", "render 4.00", "wait 12.25"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    stats.Toggle(app);
    EXPECT_FALSE(app.measureStages);
    EXPECT_EQ(stats.Text(), "fps --");
}

// While measured, a frame's stages are filled in; unmeasured, they stay zero.
TEST(FrameStats, TheAppTimesItsStagesOnlyWhenAsked) {
    eng::App app;
    app.RegisterScene("empty", [](eng::Scene&) {});
    app.LoadNow("empty");
    app.Frame(1.0 / 60.0);
    EXPECT_EQ(app.stages().physics, 0.0);
    app.measureStages = true;
    app.Frame(0.05);
    EXPECT_GE(app.stages().steps, 2);
    EXPECT_GT(app.stages().physics + app.stages().input + app.stages().update, 0.0);
}

}  // namespace
