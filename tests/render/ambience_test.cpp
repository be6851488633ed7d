/*
 * Renders a minute of each level's music through a loopback WindowAudio and searches the recording
 * for a lag at which it resembles itself. The comparison uses the loudness and brightness of short
 * blocks, not raw samples. A clip known to loop is measured last, to show that the search does
 * find repetition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/clip_table.h"
#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"
#include "render/window_audio.h"

namespace render {
namespace {

// A minute of a scene whose music is `clip`, as the window's output renders it.
std::vector<float> RecordMinute(const std::string& clip) {
    WindowAudio audio;
    std::string error;
    EXPECT_TRUE(audio.OpenLoopback(ClipSynth::kRate, false, error)) << error;
    eng::Scene scene("level");
    scene.Extension<eng::SceneSettings>().music = clip;
    audio.SceneBuilt(scene);
    std::vector<float> out(static_cast<size_t>(2 * 60 * ClipSynth::kRate));
    // Each pass fills 4800 stereo frames, 9600 floats, so the buffer must be a whole number of
    // such passes or the last would write beyond it.
    for (size_t at = 0; at < out.size(); at += 2 * 4800)
        audio.output().Render(out.data() + at, 4800);
    return out;
}

// The largest normalised autocorrelation, at lags from 1 s to 50 s (ten seconds overlap at least),
// of the recording's loudness and brightness in 20 ms blocks: near 1 where the bed repeats itself.
double MostAlikeLag(const std::vector<float>& stereo, double& atSeconds) {
    const size_t block = ClipSynth::kRate / 50;
    std::vector<double> loud, bright;
    for (size_t b = 0; (b + 1) * block * 2 <= stereo.size(); ++b) {
        double e = 0, d = 0;
        for (size_t i = b * block; i < (b + 1) * block; ++i) {
            const double m = stereo[2 * i] + stereo[2 * i + 1];
            const double prev = i ? stereo[2 * i - 2] + stereo[2 * i - 1] : m;
            e += m * m;
            d += (m - prev) * (m - prev);
        }
        loud.push_back(std::sqrt(e));
        bright.push_back(std::sqrt(d));
    }
    // Loudness and brightness are never negative, so without removing the mean any two stretches
    // would look alike at every lag.
    auto centred = [](std::vector<double>& v) {
        double mean = 0;
        for (double x : v) mean += x;
        mean /= static_cast<double>(v.size());
        for (double& x : v) x -= mean;
    };
    centred(loud);
    centred(bright);
    double best = -1;
    // A minute gives 3000 blocks, so lags run from 50 to 2500 and leave at least 500 pairs to
    // compare. A recording under 500 blocks would wrap this unsigned subtraction.
    for (size_t lag = 50; lag <= loud.size() - 500; ++lag) {
        double c = 0, a = 0, b = 0;
        for (const auto* v : {&loud, &bright})
            for (size_t i = 0; i + lag < v->size(); ++i) {
                c += (*v)[i] * (*v)[i + lag];
                a += (*v)[i] * (*v)[i];
                b += (*v)[i + lag] * (*v)[i + lag];
            }
        const double r = c / std::sqrt(a * b + 1e-30);
        if (r > best) {
            best = r;
            atSeconds = static_cast<double>(lag) / 50.0;
        }
    }
    return best;
}

TEST(Ambience, AMinuteOfEachLevelsBedNeverRepeatsItself) {
    std::vector<std::string> problems;
    eng::ClipTable::SetContent(eng::ClipTable::Load(eng::ContentRoot() / "sounds.json", problems));
    for (const char* bed : {"maze_bed", "cave_bed", "house_bed", "hospital_bed"}) {
        const std::vector<float> minute = RecordMinute(bed);
        double lag = 0;
        const double alike = MostAlikeLag(minute, lag);
        EXPECT_LT(alike, 0.7) << bed << " repeats itself after " << lag << " s";
        // Silence would pass the check above, since its centred blocks are all zero and r is 0.
        // The RMS level rules that out.
        double energy = 0;
        for (float s : minute) energy += s * s;
        EXPECT_GT(std::sqrt(energy / minute.size()), 0.01) << bed << " is heard";
    }
    // The check hears a loop: the old eight-second wind repeats.
    double lag = 0;
    EXPECT_GT(MostAlikeLag(RecordMinute("maze_wind"), lag), 0.9);
    // A loop matches at any multiple of its length, so 8, 16 or 24 s are all accepted.
    EXPECT_NEAR(std::fmod(lag, 8.0), 0.0, 0.05) << lag;
}

}  // namespace
}  // namespace render
