// The creature's breath is a breath: noisy and airy, with little of its energy in the drone
// band under 100 Hz, so it reads as something breathing close by and not as the ambience.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/clip_table.h"
#include "render/clip_synth.h"

namespace render {
namespace {

// The share of a sound's energy below `hz`, by a two-pole low-pass run over it.
double ShareBelow(const std::vector<float>& samples, double hz) {
    const double a = std::exp(-2.0 * M_PI * hz / ClipSynth::kRate);
    double y1 = 0, y2 = 0, low = 0, all = 0;
    for (float x : samples) {
        y1 = (1 - a) * x + a * y1;
        y2 = (1 - a) * y1 + a * y2;
        low += y2 * y2;
        all += static_cast<double>(x) * x;
    }
    return all > 0 ? low / all : 0;
}

TEST(CreatureVoice, TheBreathIsMadeByTheBreathRecipeNotADrone) {
    std::vector<std::string> problems;
    const auto table =
        eng::ClipTable::Load(std::string(KARANLIK_SOURCE_DIR) + "/content/sounds.json", problems);
    EXPECT_TRUE(problems.empty());
    const eng::ClipRow* row = table.Find("creature_breath");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->style, "breath");
    const SynthClip clip = ClipSynth::Make(*row);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_LT(ShareBelow(clip.samples, 100.0), 0.25);
}

}  // namespace
}  // namespace render
