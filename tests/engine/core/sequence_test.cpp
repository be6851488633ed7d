/*
 * Checks when coroutine sequences run, wait and end, by stepping an engine by hand in frames of
 * 1/60 s. A small component appends a mark at each point its coroutine reaches, so a test reads
 * progress from the list of marks instead of from the engine. The fixture loads a scene with that
 * component on /A and runs one frame before the test body. A table of ways to end a sequence
 * shares one check: no further marks, and no sequence left in the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "probe.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

// Writes where it got to; `steps` counts the lines of the sequence that ran.
struct Timer : Component {
    std::vector<std::string> marks;
    Sequence Run(float seconds) {
        marks.push_back("begin");
        co_await Wait(seconds);
        // Records the frame number at the moment of resuming, so a test can check the exact frame
        // and not just that the wait ended.
        marks.push_back("after " + std::to_string(Time::frameCount()));
        co_await Wait(seconds);
        marks.push_back("end");
    }
    // The flag is read through the pointer at each poll, so the caller's bool must live as long as
    // the sequence may still be waiting.
    Sequence Poll(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        marks.push_back("flag seen");
        co_await NextFrame();
        marks.push_back("next frame");
    }
};

class Sequences : public test_support::FreshEngine {
protected:
    void SetUp() override {
        // The override hides the base SetUp, so it must be called by hand, and before the app is
        // used.
        FreshEngine::SetUp();
        app.RegisterScene("s", [](Scene& s) {
            s.CreateObject("A").AddComponent<Timer>();
            s.CreateObject("B");
        });
        app.RegisterScene("other", [](Scene&) {});
        app.LoadNow("s");
        app.Frame(probe::kFrame);
    }
    Timer& timer() { return *app.scene()->Find("/A")->GetComponent<Timer>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(probe::kFrame);
    }
    App app;
};

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
    timer().StartSequence(timer().Run(0.5f));
    EXPECT_EQ(timer().marks, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, ResumesOnTheFirstFrameAtWhichTheWaitHasPassed) {
    const int64_t startFrame = Time::frameCount();
    timer().StartSequence(timer().Run(0.5f));
    Frames(29);
    EXPECT_EQ(timer().marks.size(), 1u);
    Frames(1);  // 30 frames of 1/60 s = 0.5 s
    ASSERT_EQ(timer().marks.size(), 2u);
    EXPECT_EQ(timer().marks[1], "after " + std::to_string(startFrame + 30));
}

// 120 frames at scale 0 are 2 s of unscaled time, four times the wait, yet no mark is added. Back
// at scale 1 the full 30 frames are given again.
TEST_F(Sequences, ScaleZeroFreezesItsWait) {
    timer().StartSequence(timer().Run(0.5f));
    Time::scale = 0;
    Frames(120);
    EXPECT_EQ(timer().marks.size(), 1u);
    Time::scale = 1;
    Frames(30);
    EXPECT_EQ(timer().marks.size(), 2u);
}

// Each run waits twice 0.1 s, about 12 frames in all, so 20 frames let both reach "end".
TEST_F(Sequences, StartedTwiceRunsTwice) {
    timer().StartSequence(timer().Run(0.1f));
    timer().StartSequence(timer().Run(0.1f));
    Frames(20);
    EXPECT_EQ(std::count(timer().marks.begin(), timer().marks.end(), "end"), 2);
}

struct EndCase {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    void (*act)(Scene&);
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceEnds : public Sequences, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEnds, NoCodeAfterTheWaitRuns) {
    timer().StartSequence(timer().Run(0.2f));
    // Kept only for the cases in which the component survives; two of the cases destroy it, so it
    // is dereferenced only after /A and its Timer are found again.
    Timer* t = &timer();
    std::vector<std::string> before = t->marks;
    GetParam().act(*app.scene());
    Frames(30);
    // A destroyed timer's marks are gone with it; ASan catches any line that still ran.
    if (app.scene()->Find("/A") && app.scene()->Find("/A")->GetComponent<Timer>()) {
        EXPECT_EQ(t->marks, before) << GetParam().name;
    }
    EXPECT_EQ(app.scene()->sequenceCount(), 0u) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceEnds,
    ::testing::Values(
        EndCase{"object_destroyed", [](Scene& s) { Destroy(*s.Find("/A")); }},
        EndCase{"component_destroyed",
                [](Scene& s) { Destroy(*s.Find("/A")->GetComponent<Timer>()); }},
        EndCase{"object_deactivated", [](Scene& s) { s.Find("/A")->SetActive(false); }},
        EndCase{"deactivated_and_shown_again_in_the_same_frame",
                [](Scene& s) {
                    s.Find("/A")->SetActive(false);
                    s.Find("/A")->SetActive(true);
                }},
        EndCase{"stopped",
                [](Scene& s) { s.Find("/A")->GetComponent<Timer>()->StopAllSequences(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing "begin" also shows that calling Run() alone executes none of its body; the coroutine
// starts only through StartSequence.
TEST_F(Sequences, StartingOnAnInactiveObjectDoesNothing) {
    app.scene()->Find("/A")->SetActive(false);
    timer().StartSequence(timer().Run(0.1f));
    EXPECT_TRUE(timer().marks.empty());
    EXPECT_EQ(app.scene()->sequenceCount(), 0u);
}

TEST_F(Sequences, WaitUntilAndNextFrame) {
    bool flag = false;
    timer().StartSequence(timer().Poll(&flag));
    Frames(5);
    EXPECT_TRUE(timer().marks.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(timer().marks, (std::vector<std::string>{"flag seen"}));
    // NextFrame must not complete in the frame that saw the flag, so the two marks need two
    // frames.
    Frames(1);
    EXPECT_EQ(timer().marks, (std::vector<std::string>{"flag seen", "next frame"}));
}

TEST_F(Sequences, ASceneLoadEndsTheOldScenesSequences) {
    timer().StartSequence(timer().Run(0.1f));
    Scenes::Load("other");
    Frames(30);  // ASan reports any use of the freed coroutine or component
    EXPECT_EQ(app.scene()->name(), "other");
    EXPECT_EQ(app.scene()->sequenceCount(), 0u);
}

}  // namespace
