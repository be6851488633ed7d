/*
 * Checks sound playback without a sound device: with no backend set, plays go to a recorder that
 * notes the source, clip, time and volume, and the tests read it back. Time comes from App frames
 * of 1/60 s, so lengths and positions can be worked out by counting frames. The rest covers how
 * long a clip lasts, the range of the music volume, and sources that are shown again or added
 * while the scene runs.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

class AudioTest : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // Null selects the recorder that Audio::recorder() hands out below.
        Audio::SetBackend(nullptr);
        // Added before the load, so the play-on-load source is already picked up when the first
        // test looks.
        app.AddSystem(std::make_shared<AudioSystem>());
        app.RegisterScene("a", [](Scene& s) {
            Object& speaker = s.CreateObject("Speaker");
            speaker.transform.localPosition = {1, 2, 3};
            auto& src = speaker.AddComponent<AudioSource>();
            src.clip = {"wind"};
            src.volume = 0.5f;
            src.playOnLoad = true;
            Object& door = s.CreateObject("Door");
            door.AddComponent<AudioSource>().clip = {"creak"};
        });
        ASSERT_TRUE(app.LoadNow("a"));
        rec = Audio::recorder();
        ASSERT_TRUE(rec);
    }
    // The path must exist in the scene, since the result is dereferenced unchecked.
    Object& Find(const char* path) { return *app.scene()->Find(path); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(1.0 / 60);
    }
    App app;
    RecordingBackend* rec = nullptr;
};

TEST_F(AudioTest, PlaysAreRecordedWithSourceClipTimeAndVolume) {
    ASSERT_EQ(rec->plays().size(), 1u);  // the play-on-load source started with the scene
    EXPECT_EQ(rec->plays()[0].objectPath, "/Speaker");
    EXPECT_EQ(rec->plays()[0].clip, "wind");
    EXPECT_FLOAT_EQ(rec->plays()[0].volume, 0.5f);
    // 30 frames of 1/60 s, which is the 0.5 s expected as the time of the last play.
    Frames(30);
    auto* door = Find("/Door").GetComponent<AudioSource>();
    door->Play();
    door->PlayOneShot("slam", 0.5f);
    // Counts both plays of the door, while naming a clip narrows the count to that clip.
    EXPECT_EQ(rec->Count(Find("/Door")), 2);
    EXPECT_EQ(rec->Count(Find("/Door"), "slam"), 1);
    EXPECT_TRUE(rec->plays().back().oneShot);
    EXPECT_NEAR(rec->plays().back().time, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(rec->plays().back().volume, 0.5f);
}

TEST_F(AudioTest, AClipPlaysForItsLengthUnlessLooping) {
    Audio::SetClipLength("creak", 0.5);
    auto* door = Find("/Door").GetComponent<AudioSource>();
    door->Play();
    EXPECT_TRUE(door->isPlaying());
    // 20 frames are 0.33 s of the 0.5 s clip; the 15 that follow make 0.58 s, past its end.
    Frames(20);
    EXPECT_TRUE(door->isPlaying());
    EXPECT_GT(door->playPosition(), 0.3);
    Frames(15);
    EXPECT_FALSE(door->isPlaying());
    door->loop = true;
    door->Play();
    // Two seconds, four times the clip's length, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(door->isPlaying());
    door->Stop();
    EXPECT_FALSE(door->isPlaying());
}

// Only the clip table says what a clip is: a name without a row is a knock, however it reads.
TEST(ClipLength, AClipWithoutARowLastsAsAKnockWhateverItsName) {
    for (const char* clip : {"ayak_sesi", "kapi_gicirti", "anahtar", "takip", "ruzgar", "tik"})
        EXPECT_NEAR(Audio::ClipLength(clip), 0.3, 1e-6) << clip;
    EXPECT_NEAR(Audio::ClipLength("maze_wind"), 8.0, 1e-6) << "its row in content/sounds.json";
}

TEST(MusicVolume, IsFullUntilSetStaysInRangeAndIsFullAgainAfterARestart) {
    // This test has no fixture, so it restarts first to drop any volume left by an earlier test.
    App::Restart();
    EXPECT_EQ(Audio::MusicVolume(), 1.0f);
    // Pairs of the value set and the value read back. Values outside 0 to 1 go to the nearer end;
    // NaN compares false with everything, so an ordinary clamp would let it through, and it must
    // read as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (auto [set, read] : cases) {
        Audio::SetMusicVolume(set);
        EXPECT_EQ(Audio::MusicVolume(), read) << set;
    }
    Audio::SetMusicVolume(0.3f);
    App::Restart();
    EXPECT_EQ(Audio::MusicVolume(), 1.0f);
}

TEST_F(AudioTest, APlayOnLoadSourcePlaysEachTimeItIsShown) {
    Object& speaker = Find("/Speaker");
    auto* src = speaker.GetComponent<AudioSource>();
    // A looping clip cannot run out, so the stop seen below comes from hiding the object.
    src->loop = true;
    speaker.SetActive(false);
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    speaker.SetActive(true);
    Frames(1);
    EXPECT_TRUE(src->isPlaying());
    // One play from the scene load and one from being shown again.
    EXPECT_EQ(rec->Count(speaker, "wind"), 2);
}

TEST_F(AudioTest, ASourceAddedAtRunTimePlays) {
    Object& o = app.scene()->CreateObject("Late");
    auto& src = o.AddComponent<AudioSource>();
    // Played in the same breath as it is added, with no frame between.
    src.PlayOneShot("pickup");
    EXPECT_EQ(rec->Count(o, "pickup"), 1);
    // Speaker, Door and the new object.
    EXPECT_EQ(Audio::Sources(*app.scene()).size(), 3u);
}

}  // namespace
