/*
 * Checks the clips the window plays and the gains it plays them at. Clips are built from clip
 * table rows, by recipe or from a sound file, and are examined as plain samples for length, peak,
 * repeatability and a smooth loop seam. SpatialGain is tested as a pure calculation, and
 * WindowAudio by following one scene's music from building to unloading. The clip table and the
 * music volume are shared by the whole process, so what one test sets is seen by the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"
#include "render/clip_synth.h"
#include "render/sound_file.h"
#include "render/window_audio.h"

namespace render {
namespace {

using Kind = ClipSynth::Kind;

// Every recipe as a row of its own: its usual length and looping, seeded by its name.
eng::ClipRow RecipeRow(Kind kind) {
    eng::ClipRow row;
    row.recipe = kind;
    row.seconds = eng::ClipKindSeconds(kind);
    row.loop = eng::ClipKindLoops(kind);
    row.seed = eng::ClipKindName(kind);
    return row;
}

TEST(ClipSynth, EveryKindSoundsStaysInRangeAndRepeatsExactly) {
    const Kind kinds[] = {Kind::Footstep, Kind::Door,  Kind::Pickup, Kind::Chase,
                          Kind::Scream,   Kind::Crow,  Kind::Glitch, Kind::Flicker,
                          Kind::Music,    Kind::Drone, Kind::Knock};
    for (const Kind kind : kinds) {
        const char* name = ClipSynth::KindName(kind);
        const SynthClip clip = ClipSynth::Make(RecipeRow(kind));
        ASSERT_GT(clip.samples.size(), 1000u) << name;
        float peak = 0;
        for (float s : clip.samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // Building the clip a second time must give identical floats, so a recipe may depend on
        // its row alone and not on a clock or on leftover generator state.
        EXPECT_EQ(ClipSynth::Make(RecipeRow(kind)).samples, clip.samples) << name;
        // Headless runs time the clip by its row alone; the window must play it that long.
        EXPECT_NEAR(clip.seconds(), eng::ClipKindSeconds(kind), 1.0 / ClipSynth::kRate) << name;
    }
    EXPECT_NE(ClipSynth::Make("thing").samples, ClipSynth::Make("other").samples);
}

TEST(ClipSynth, LoopingClipsRunFromTheirEndIntoTheirStartWithoutAClick) {
    for (const Kind kind : {Kind::Chase, Kind::Music, Kind::Drone}) {
        const char* name = ClipSynth::KindName(kind);
        const SynthClip clip = ClipSynth::Make(RecipeRow(kind));
        EXPECT_TRUE(clip.loopable) << name;
        EXPECT_GT(clip.seconds(), 3.0f) << name;
        // The seam steps about as far as the clip's own sample-to-sample steps (saw edges are
        // sharp); a click would jump by about the full amplitude.
        float largestStep = 0;
        // This loop compares neighbours inside the clip only. The step from the last sample back
        // to the first is left out, so a bad seam cannot raise the limit it is held to.
        for (size_t i = 1; i < clip.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        EXPECT_LE(std::abs(clip.samples.back() - clip.samples.front()), 1.5f * largestStep) << name;
    }
    EXPECT_FALSE(ClipSynth::Make(RecipeRow(Kind::Footstep)).loopable);
}

float Peak(const SynthClip& c) {
    float peak = 0;
    for (float s : c.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(ClipSynth, ARowOfTheClipTableChoosesRecipeLengthSeedAndLoudness) {
    eng::ClipRow row;
    row.recipe = Kind::Door;
    row.seconds = 2.5f;
    row.seed = "old door";
    // The peak is the absolute value of the loudest sample, so the whole clip is scaled to reach
    // 0.5. The loop flag is left at its default, which the loopable check below relies on.
    row.peak = 0.5f;
    const SynthClip clip = ClipSynth::Make(row);
    EXPECT_NEAR(clip.seconds(), 2.5, 1.0 / ClipSynth::kRate);
    EXPECT_NEAR(Peak(clip), 0.5f, 1e-4f);
    EXPECT_FALSE(clip.loopable);
    EXPECT_EQ(ClipSynth::Make(row).samples, clip.samples);
    row.seed = "new door";
    EXPECT_NE(ClipSynth::Make(row).samples, clip.samples) << "the seed varies the noise";

    // Without a row a clip is a knock seeded by its name: nothing is read from the name.
    EXPECT_EQ(ClipSynth::Make(eng::ClipTable::Missing("thing")).samples,
              ClipSynth::Make("thing").samples);
    EXPECT_EQ(eng::ClipTable::Missing("door_creak_no_row").recipe, Kind::Knock)
        << "a name that reads like a door is still a knock";
}

// A 16-bit mono WAV at 24 kHz: `n` samples of `value`.
void WriteWav(const std::filesystem::path& file, uint32_t n, int16_t value) {
    std::ofstream out(file, std::ios::binary);
    // Writes the value's bytes as they lie in memory. WAV fields are little-endian, so the file is
    // valid only when written on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: the 44 header bytes less 8 are 36, plus two
    // bytes per sample. For 12000 samples that is 24036.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(24000);
    // Bytes per second: 24000 samples of 2 bytes each. It must change together with the rate and
    // the sample width.
    u32(48000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(value));
}

TEST(SoundFile, ARowWithAFilePlaysTheFileAtTheMixersRate) {
    // The process id keeps test programs running at the same time from writing into, or removing,
    // each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("karanlik_sound_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    WriteWav(dir / "sounds" / "hum.wav", 12000, 16384);  // half a second at half the value
    std::vector<std::string> problems;
    eng::ClipTable::SetContent(eng::ClipTable::Parse(R"({"clips": {
        "hum": {"kind": "ambience", "seconds": 0.5, "loop": true, "file": "sounds/hum.wav"},
        "gone": {"kind": "voice", "seconds": 1.25, "file": "sounds/gone.wav"}}})",
                                                     "sounds.json", problems));
    ASSERT_TRUE(problems.empty());

    const SynthClip hum = MakeClip("hum", dir);
    EXPECT_NEAR(hum.seconds(), 0.5, 0.01);
    EXPECT_TRUE(hum.loopable);
    ASSERT_GT(hum.samples.size(), 1000u);
    // 16384 of 32768 is 0.5. The sample is taken from the middle, away from the clip's ends, where
    // converting the rate can disturb a constant value.
    EXPECT_NEAR(hum.samples[hum.samples.size() / 2], 0.5f, 0.01f);

    // Clearing the history first means the message looked for below can only come from loading
    // "gone", whose file was never written.
    eng::Log::ClearHistory();
    const SynthClip gone = MakeClip("gone", dir);
    EXPECT_NEAR(gone.seconds(), 1.25, 1.0 / ClipSynth::kRate) << "silence, as long as its row";
    EXPECT_EQ(Peak(gone), 0.0f);
    EXPECT_TRUE(eng::Log::Contains("clip gone: "));

    std::filesystem::remove_all(dir);
    // Puts the game's own table back. Otherwise later tests in this process would find only "hum"
    // and "gone" in it.
    eng::ClipTable::SetContent(eng::ClipTable::Load(eng::ContentRoot() / "sounds.json", problems));
}

TEST(SpatialGain, FallsOffWithDistanceAsItsRolloffSays) {
    // The linear row at 25.5 m gives (50 - 25.5) / (50 - 1) = 0.5. The logarithmic row at 100 m is
    // held at the maximum of 50, hence 1 / 50 = 0.02.
    struct Case {
        float blend, distance, minD, maxD;
        bool linear;
        float expected;
    } cases[] = {
        {0.0f, 100.0f, 1, 50, false, 1.0f},   // 2D: distance does not matter
        {1.0f, 0.5f, 1, 50, false, 1.0f},     // inside the min distance: full
        {1.0f, 2.0f, 1, 50, false, 0.5f},     // log: min / d
        {1.0f, 100.0f, 1, 50, false, 0.02f},  // past max: no further fall-off
        {1.0f, 25.5f, 1, 50, true, 0.5f},     // linear: halfway
        {1.0f, 80.0f, 1, 50, true, 0.0f},     // linear: silent past max
        {0.5f, 2.0f, 1, 50, false, 0.75f},    // half 3D
    };
    for (const Case& c : cases) {
        const SpatialGain g =
            SpatialGain::For(1.0f, c.blend, c.distance, 0.0f, c.minD, c.maxD, c.linear);
        EXPECT_NEAR(g.left, c.expected, 1e-3f) << c.distance;
        EXPECT_NEAR(g.right, c.expected, 1e-3f) << c.distance;
    }
    // The fourth argument is the pan, 0 in the cases above and 1 here for fully right. A centred
    // sound has gain 1 in both channels, so a panned one must exceed 1 on its own side.
    const SpatialGain right = SpatialGain::For(1.0f, 1.0f, 1.0f, 1.0f, 1, 50, false);
    EXPECT_NEAR(right.left, 0.0f, 1e-4f);
    EXPECT_GT(right.right, 1.0f);
    const SpatialGain flat = SpatialGain::For(0.5f, 0.0f, 1.0f, 1.0f, 1, 50, false);
    EXPECT_NEAR(flat.left, flat.right, 1e-5f) << "a 2D sound is not panned";
}

TEST(WindowAudio, SceneMusicPlaysAtTheMusicVolumeAndFollowsTheSlider) {
    // The variable makes SDL pick its dummy driver, so no real device is needed. It is set before
    // the output opens and stays set for the rest of the process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowAudio audio;
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    eng::App::Restart();
    // Set before the scene is built, so the music has to start at this volume: half of
    // kMusicLevel.
    eng::Audio::SetMusicVolume(0.5f);
    eng::Scene maze("maze");
    maze.Extension<eng::SceneSettings>().music = "maze_wind";
    audio.SceneBuilt(maze);
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0.5f * WindowAudio::kMusicLevel);

    eng::Audio::SetMusicVolume(0.0f);
    // Moving the slider only stores a value here; the gain is checked after EndFrame, which has to
    // carry the change to the playing voice.
    audio.EndFrame(maze);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0.0f);
    EXPECT_EQ(audio.voiceCount(), 1u) << "silenced, not stopped: raising the slider brings it back";
    eng::Audio::SetMusicVolume(1.0f);
    audio.EndFrame(maze);
    EXPECT_FLOAT_EQ(audio.musicGain(), WindowAudio::kMusicLevel);

    audio.SceneUnloading(maze);
    EXPECT_EQ(audio.voiceCount(), 0u);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0.0f);
}

}  // namespace
}  // namespace render
