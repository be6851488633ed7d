/*
 * Checks the two ways of animating: clips that move an object's transform between keys, and a
 * state machine driven by bools, triggers and elapsed time. The fixture loads a door and a
 * creature from scene text and keeps plain pointers into that scene, so the scene has to outlive
 * their use. Tests that need time to pass call Advance with exact amounts, except one that builds
 * its own App to show that the frame clock drives clips too. Wrong names are expected to be logged
 * and otherwise to change nothing.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/scene_loader.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

class AnimTest : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // Comes before the load because the scene text names its components by type.
        RegisterEngineComponents();
        SceneLoader loader{"."};
        // A key is a time followed by x, y and z: [1, 0, 90, 0] turns the door 90 degrees about y
        // at 1 s, and [1, 2, 0, 0] puts it at x = 2. In the controller, "any" stands for whichever
        // state is current, and "after" counts seconds spent in the state.
        scene = loader.LoadText(R"({"objects": [
            {"name": "Door", "components": [{"type": "Animation", "clips": [
                {"name": "k1", "duration": 1, "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]],
                 "position": [[0, 0, 0, 0], [1, 2, 0, 0]]}]}]},
            {"name": "Creature", "components": [{"type": "Animator", "controller": {
                "parameters": {"IsWalking": false, "IsScream": false}, "triggers": ["die"],
                "states": ["Idle", "Walk", "Scream", "Dead"],
                "transitions": [
                    {"from": "Idle", "to": "Walk", "when": {"IsWalking": true}},
                    {"from": "Walk", "to": "Idle", "when": {"IsWalking": false}},
                    {"from": "any", "to": "Scream", "when": {"IsScream": true}},
                    {"from": "any", "to": "Dead", "trigger": "die"},
                    {"from": "Dead", "to": "Idle", "after": 2}]}}]}]})",
                                "anim.json", "anim");
        // The message is built only when the check fails, so there is a first problem to read
        // whenever problems()[0] runs.
        ASSERT_TRUE(loader.problems().empty()) << loader.problems()[0].Line();
        door = scene->Find("/Door");
        animation = door->GetComponent<Animation>();
        animator = scene->Find("/Creature")->GetComponent<Animator>();
    }
    // Owns the door, the creature and their components; the three pointers below only look into
    // it.
    std::unique_ptr<Scene> scene;
    Object* door = nullptr;
    Animation* animation = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimTest, AClipMovesItsObjectOverItsDuration) {
    ASSERT_TRUE(animation->Play("k1"));
    // Half of the 1 s clip, so the values lie halfway between the keys: 45 of 90 degrees and 1 of
    // 2 units.
    animation->Advance(0.5f);
    EXPECT_NEAR(door->transform.localEulerAngles().y, 45.0f, 1e-3);
    EXPECT_NEAR(door->transform.localPosition.x, 1.0f, 1e-5);
    EXPECT_TRUE(animation->IsPlaying("k1"));
    // Brings the total to 1.25 s, past the end: the door must rest exactly on the last key, not
    // run beyond it, and the clip must stop.
    animation->Advance(0.75f);
    EXPECT_NEAR(door->transform.localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_NEAR(door->transform.localPosition.x, 2.0f, 1e-5);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimTest, AClipRunsOnTheFrameClock) {
    App app;
    app.RegisterScene("s", [](Scene& s) {
        auto& a = s.CreateObject("Door").AddComponent<Animation>();
        // The empty list is the position track, so this clip only turns the door, from 0 to 90
        // degrees.
        a.clips.push_back({"k1", 1.0f, false, {}, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
    });
    ASSERT_TRUE(app.LoadNow("s"));
    Object* d = app.scene()->Find("/Door");
    d->GetComponent<Animation>()->Play("k1");
    // 30 frames make 0.5 s, or 45 degrees. The clip turns 1.5 degrees a frame, so the tolerance of
    // 2 allows for being one frame off.
    for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60);
    EXPECT_NEAR(d->transform.localEulerAngles().y, 45.0f, 2.0f);
    // 70 frames in all, about 1.17 s, so the clip has ended and the tight tolerance applies.
    for (int i = 0; i < 40; ++i) app.Frame(1.0 / 60);
    EXPECT_NEAR(d->transform.localEulerAngles().y, 90.0f, 1e-3);
}

TEST_F(AnimTest, AnUnknownClipWarnsAndDoesNothing) {
    // Empties the log first, so that only the message from this Play can satisfy the check.
    Log::ClearHistory();
    EXPECT_FALSE(animation->Play("k9"));
    EXPECT_TRUE(Log::Contains("Animation on /Door: no clip named \"k9\""));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(door->transform.localPosition, glm::vec3(0.0f));
}

TEST_F(AnimTest, AnimatorFollowsParametersAndTriggers) {
    EXPECT_EQ(animator->state(), "Idle");
    // The state is read straight after each set, with no Advance between: bools and triggers take
    // effect at once.
    animator->SetBool("IsWalking", true);
    EXPECT_EQ(animator->state(), "Walk");
    animator->SetBool("IsWalking", false);
    EXPECT_EQ(animator->state(), "Idle");
    animator->SetTrigger("die");
    EXPECT_EQ(animator->state(), "Dead");
    EXPECT_FALSE(animator->IsTriggerSet("die"));  // used up by the transition
    // 1 s in "Dead" is short of the 2 s its way out needs; the next Advance makes it 2.5 s.
    animator->Advance(1.0f);
    EXPECT_EQ(animator->state(), "Dead");
    animator->Advance(1.5f);
    EXPECT_EQ(animator->state(), "Idle");
    animator->SetBool("IsScream", true);
    EXPECT_EQ(animator->state(), "Scream");
    animator->Advance(1.0f);
    EXPECT_EQ(animator->state(), "Scream");  // "any" does not re-enter the state it is in
}

TEST_F(AnimTest, AnimatorWarnsOnUnknownNames) {
    Log::ClearHistory();
    animator->SetBool("IsFlying", true);
    animator->SetTrigger("fly");
    EXPECT_TRUE(Log::Contains("no parameter \"IsFlying\""));
    EXPECT_TRUE(Log::Contains("no trigger \"fly\""));
    EXPECT_EQ(animator->state(), "Idle");
    EXPECT_EQ(animator->TriggerCount("fly"), 0);  // an unknown trigger is never counted
}

// Every set counts, whether or not a transition used it up.
TEST_F(AnimTest, AnimatorCountsTheTriggersItIsSent) {
    EXPECT_EQ(animator->TriggerCount("die"), 0);
    // The first "die" moves Idle to Dead and is used up. The second arrives in Dead, which "any"
    // does not re-enter, yet it still counts.
    animator->SetTrigger("die");
    animator->SetTrigger("die");
    EXPECT_EQ(animator->TriggerCount("die"), 2);
    // Clears a waiting trigger, not the tally of how often it was sent.
    animator->ResetTrigger("die");
    EXPECT_EQ(animator->TriggerCount("die"), 2);
}

}  // namespace
