/*
 * Judges AlOutput by the samples it renders, so most tests need no sound card. Synthetic noise and
 * square waves are played through a loopback output, rendered into a buffer and reduced to
 * energies, which are compared as ratios. WindowAudio::ParamsOf supplies the voice parameters
 * where a source's fields or the ear's transform are under test. Other tests follow voices over
 * time and call Update before asking which have ended or are mixed. Where no loopback opens, a
 * test is skipped, not failed.
 */
#include "render/al_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "render/window_audio.h"

namespace render {
namespace {

// The generator starts from the same state at each call, so equal arguments give equal samples and
// two measurements can be compared. state >> 8 leaves 24 bits, 0 to 16777215; divided by 8388608,
// less 1, that runs from -1 to just under 1 before scaling.
AlOutput::Clip Noise(float seconds, float amplitude) {
    auto c = std::make_shared<SynthClip>();
    uint32_t state = 12345;
    c->samples.resize(static_cast<size_t>(seconds * ClipSynth::kRate));
    for (float& s : c->samples) {
        state = state * 1664525u + 1013904223u;
        s = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return c;
}

// The fraction of the current period decides the sign: the first half gives 1, the second -1. Each
// sample is at full scale, so two such clips can already exceed the range when summed.
AlOutput::Clip Square(float seconds, float hz) {
    auto c = std::make_shared<SynthClip>();
    c->samples.resize(static_cast<size_t>(seconds * ClipSynth::kRate));
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] =
            std::fmod(static_cast<float>(i) * hz / ClipSynth::kRate, 1.0f) < 0.5f ? 1.0f : -1.0f;
    return c;
}

struct Heard {
    double left = 0, right = 0;  // energy per channel
    double bright = 0;           // energy of the sample-to-sample change: the highs
    double energy() const { return left + right; }
};

// Renders `frames` after letting the voice settle in (OpenAL fades gains in).
Heard Listen(AlOutput& out, int frames) {
    // The settling pass writes 2048 frames into this same buffer before the measured pass
    // overwrites them, so `frames` must be at least 2048.
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    out.Render(buf.data(), 2048);
    out.Render(buf.data(), frames);
    Heard h;
    for (int i = 0; i < frames; ++i) {
        const float l = buf[2 * i], r = buf[2 * i + 1];
        h.left += l * l;
        h.right += r * r;
        if (i > 0) {
            const float dl = l - buf[2 * i - 2], dr = r - buf[2 * i - 1];
            h.bright += dl * dl + dr * dr;
        }
    }
    return h;
}

// The clip loops so that it cannot run out during the 2048 + 16384 frames rendered, and is stopped
// afterwards so that the next position is heard alone.
Heard HearAt(AlOutput& out, const AlOutput::Clip& clip, glm::vec3 at) {
    VoiceParams p;
    p.position = at;
    p.rolloff = 1;
    const uint32_t v = out.Play(clip, p, true);
    EXPECT_NE(v, 0u);
    const Heard h = Listen(out, 16384);
    out.Stop(v);
    return h;
}

TEST(AlOutput, ASourceAheadBehindLeftAndRightSoundsWhereItIs) {
    AlOutput out;
    std::string error;
    if (!out.OpenLoopback(ClipSynth::kRate, true, error)) GTEST_SKIP() << error;
    const AlOutput::Clip noise = Noise(1.0f, 0.5f);
    const Heard ahead = HearAt(out, noise, {0, 0, 2});
    const Heard behind = HearAt(out, noise, {0, 0, -2});
    const Heard left = HearAt(out, noise, {-2, 0, 0});
    const Heard right = HearAt(out, noise, {2, 0, 0});
    EXPECT_GT(right.right, 2 * right.left);
    EXPECT_GT(left.left, 2 * left.right);
    EXPECT_NEAR(ahead.left / ahead.right, 1.0, 0.2) << "ahead is centred";
    EXPECT_NEAR(behind.left / behind.right, 1.0, 0.2) << "behind is centred";
    if (!out.hrtf()) GTEST_SKIP() << "no HRTF here: ahead and behind pan alike";
    // The head shades a sound from behind: its highs are weaker against its body.
    const double aheadBright = ahead.bright / ahead.energy(),
                 behindBright = behind.bright / behind.energy();
    // Dividing by the energy has taken out the loudness, so this compares tone alone: a relative
    // difference above 5 %, in either direction.
    EXPECT_GT(std::abs(aheadBright - behindBright) / aheadBright, 0.05)
        << aheadBright << " vs " << behindBright;
}

TEST(AlOutput, RollOffFollowsTheSourcesFields) {
    AlOutput out;
    std::string error;
    if (!out.OpenLoopback(ClipSynth::kRate, false, error)) GTEST_SKIP() << error;
    eng::Scene scene("room");
    eng::Object& ear = scene.CreateObject("Ear");
    ear.transform.localPosition = {5, 1, 5};
    ear.transform.SetLocalEulerAngles({0, 90, 0});  // facing +X
    eng::Object& speaker = scene.CreateObject("Speaker");
    auto& src = speaker.AddComponent<eng::AudioSource>();
    const AlOutput::Clip noise = Noise(1.0f, 0.5f);

    // Logarithmic gain is minD / distance, with the distance held between minD and maxD: 6 m with
    // a maximum of 3 gives 1/3. Linear gain at 6 m is 1 - (6 - 1) / (11 - 1) = 0.5. The blend
    // mixes the fall-off with 1, so half of 1 plus half of 0.5 is 0.75; volume multiplies the
    // result.
    struct Case {
        float distance, blend, volume, minD, maxD;
        const char* rolloff;
        double gain;  // of the output, against the same clip at full volume inside minDistance
    } cases[] = {
        {0.5f, 1, 1, 1, 50, "logarithmic", 1.0},
        {2, 1, 1, 1, 50, "logarithmic", 0.5},
        {4, 1, 1, 1, 50, "logarithmic", 0.25},
        {6, 1, 1, 1, 3, "logarithmic", 1.0 / 3},
        {6, 1, 1, 1, 11, "linear", 0.5},
        {20, 1, 1, 1, 11, "linear", 0.0},
        {0.5f, 1, 0.5f, 1, 50, "logarithmic", 0.5},
        {10, 0, 0.8f, 1, 50, "logarithmic", 0.8},
        {2, 0.5f, 1, 1, 50, "logarithmic", 0.75},
    };
    // Taken from the first case, which must therefore stay the one at full volume inside its
    // minDistance.
    double reference = 0;
    for (const Case& c : cases) {
        src.spatialBlend = c.blend;
        src.volume = c.volume;
        src.minDistance = c.minD;
        src.maxDistance = c.maxD;
        src.rolloff = c.rolloff;
        speaker.transform.localPosition = ear.transform.localPosition + glm::vec3(c.distance, 0, 0);
        const VoiceParams p = WindowAudio::ParamsOf(src, src.volume, &ear.transform);
        EXPECT_NEAR(p.position.z, c.blend > 0 ? c.distance : 0, 1e-4) << "straight ahead";
        const uint32_t v = out.Play(noise, p, true);
        // The root turns energy into amplitude, the unit of the expected gains. The frame count is
        // the same for each case, so it cancels in the ratio.
        const double rms = std::sqrt(Listen(out, 8192).energy());
        out.Stop(v);
        if (reference == 0) reference = rms;
        if (c.blend > 0 && c.blend < 1) {
            // A partly 2D source carries its fall-off in the gain and is spread around the
            // head, which moves its loudness in two speakers a little.
            EXPECT_NEAR(p.gain, c.gain, 1e-4);
            EXPECT_NEAR(rms / reference, c.gain, 0.08) << c.distance << " m, spread";
        } else {
            EXPECT_NEAR(rms / reference, c.gain, 0.02) << c.distance << " m " << c.rolloff;
        }
    }
}

// After a half turn the ear's x and z both run against the world's: world z 3 becomes about -3,
// and world x -3 becomes about 3. The 2.9 limits leave room for rounding.
TEST(AlOutput, TheEarIsTheCameraWhereverItTurns) {
    eng::Scene scene("room");
    eng::Object& ear = scene.CreateObject("Ear");
    ear.transform.SetLocalEulerAngles({0, 180, 0});  // facing -Z
    eng::Object& speaker = scene.CreateObject("Speaker");
    auto& src = speaker.AddComponent<eng::AudioSource>();
    src.spatialBlend = 1;
    speaker.transform.localPosition = {0, 0, 3};
    EXPECT_LT(WindowAudio::ParamsOf(src, 1, &ear.transform).position.z, -2.9f) << "behind";
    speaker.transform.localPosition = {0, 0, -3};
    EXPECT_GT(WindowAudio::ParamsOf(src, 1, &ear.transform).position.z, 2.9f) << "ahead";
    speaker.transform.localPosition = {-3, 0, 0};
    EXPECT_GT(WindowAudio::ParamsOf(src, 1, &ear.transform).position.x, 2.9f)
        << "world -X is on the right of an ear facing -Z";
}

TEST(AlOutput, ManyLoudSourcesNeverPassFullScale) {
    AlOutput out;
    std::string error;
    if (!out.OpenLoopback(ClipSynth::kRate, false, error)) GTEST_SKIP() << error;
    for (int i = 0; i < 30; ++i) {
        VoiceParams p;
        const float a = static_cast<float>(i) * 0.7f;
        p.position = {std::sin(a) * 0.5f, 0, std::cos(a) * 0.5f};
        p.rolloff = 1;
        ASSERT_NE(out.Play(Square(1.0f, 55.0f + 7.0f * static_cast<float>(i)), p, true), 0u);
    }
    std::vector<float> buf(2 * 48000);
    out.Render(buf.data(), 48000);
    float peak = 0;
    int atTheCeiling = 0;
    for (float s : buf) {
        peak = std::max(peak, std::abs(s));
        atTheCeiling += std::abs(s) >= 0.999f;
    }
    EXPECT_LE(peak, 1.0f);
    // Limited, not clipped: a clipped sum of thirty squares would sit at full scale nearly
    // all the time.
    EXPECT_LT(atTheCeiling, static_cast<int>(buf.size() / 100));
    EXPECT_GT(peak, 0.5f) << "loud, not silenced";
}

TEST(AlOutput, WithoutASoundCardTheGamePlaysOnSilentlyAndClipsStillEnd) {
    AlOutput out;
    std::string error;
    ASSERT_TRUE(out.Open(error)) << error;
    ASSERT_NE(out.mode(), AlOutput::Mode::Closed);
    const uint32_t shot = out.Play(Noise(0.1f, 0.5f), {}, false);
    const uint32_t bed = out.Play(Noise(0.1f, 0.5f), {}, true);
    ASSERT_NE(shot, 0u);
    // Nothing is rendered here, so real time has to pass: 250 ms is well beyond the 100 ms clip.
    // The looped bed must outlast it as the one remaining voice.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    out.Update();
    EXPECT_FALSE(out.Playing(shot));
    EXPECT_TRUE(out.Playing(bed));
    EXPECT_EQ(out.voiceCount(), 1u);
}

TEST(AlOutput, OnlyTheLoudestVoicesAreMixedAndTheRestKeepTheirTime) {
    AlOutput out;
    std::string error;
    if (!out.OpenLoopback(ClipSynth::kRate, false, error)) GTEST_SKIP() << error;
    // Twenty beds, each a metre further off than the last; and a short shot far away.
    std::vector<uint32_t> beds;
    for (int i = 0; i < 20; ++i) {
        VoiceParams p;
        p.position = {0, 0, 1.0f + static_cast<float>(i)};
        p.rolloff = 1;
        beds.push_back(out.Play(Noise(1.0f, 0.3f), p, true));
    }
    VoiceParams far;
    far.position = {0, 0, 400};
    far.rolloff = 1;
    const uint32_t shot = out.Play(Noise(0.1f, 0.3f), far, false);
    out.Update();
    EXPECT_EQ(out.mixedCount(), AlOutput::kMaxMixed);
    EXPECT_TRUE(out.Mixed(beds.front()));
    EXPECT_FALSE(out.Mixed(beds.back()));
    EXPECT_FALSE(out.Mixed(shot));
    EXPECT_TRUE(out.Playing(beds.back())) << "a bed that waits still plays on";

    // The furthest bed comes close: it is mixed again, and the quietest other one waits.
    VoiceParams nearEar = *out.params(beds.back());
    nearEar.position = {0, 0, 0.5f};
    out.Set(beds.back(), nearEar);
    out.Update();
    EXPECT_TRUE(out.Mixed(beds.back()));
    // With sixteen places, beds 0 to 15 hold them at first, at 1 m to 16 m. The moved bed takes
    // one, and bed 15 is the furthest of the others. A different kMaxMixed needs a different index
    // here.
    EXPECT_FALSE(out.Mixed(beds[15]));
    EXPECT_EQ(out.mixedCount(), AlOutput::kMaxMixed);

    // The waiting shot ends when it would have.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Render is not called in this test, so the unmixed shot must end by elapsed time: 150 ms
    // against its 100 ms.
    out.Update();
    EXPECT_FALSE(out.Playing(shot));
    EXPECT_EQ(out.voiceCount(), beds.size());
}

TEST(AlOutput, OpeningWithoutASoundCardPrintsNothing) {
    // Whatever the machine has, opening the output leaves stderr to the game's own log.
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    // The swap is made on the file descriptor, because audio libraries write there without passing
    // through the game's log. The duplicate is what restores stderr afterwards.
    const int saved = dup(fileno(stderr));
    dup2(fileno(sink), fileno(stderr));
    {
        // The inner block ends the output's life while stderr is still diverted, so messages from
        // closing and destruction are caught too.
        AlOutput out;
        std::string error;
        out.Open(error);
        out.Close();
    }
    // Buffered text must reach the temporary file before the descriptor is switched back, or it
    // would go to the real stderr and escape the check.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::string printed(4096, '\0');
    std::rewind(sink);
    printed.resize(std::fread(printed.data(), 1, printed.size(), sink));
    std::fclose(sink);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("AL lib"), std::string::npos) << printed;
}

}  // namespace
}  // namespace render
