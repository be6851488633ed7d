// Monkey play: every scene driven by random valid input — taps on buttons that are shown,
// taps on colliders, walks, looks, keys, waits and scene changes — for a bounded number of
// frames, under the sanitizers of the test build. No run may crash, stop on the runner's
// limits, or leave a level where it can no longer be left: after the monkey, the pause menu
// or the level's end screen must still bring the menu back.
//
// The input is a play script, written as it is made (deterministic for a seed: the game is
// seeded, its frames fixed, and the monkey chooses from what the scene shows), to
// build/.../monkey/SCENE-SEED.play, so a failing run can be replayed with `karanlik run`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/runner.h"
#include "app/runner_bindings.h"
#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/hash.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "tests/engine/platform/temp_dir.h"

namespace {
namespace fs = std::filesystem;

constexpr int kSeedsPerScene = 2;
constexpr long long kFramesPerRun = 1500;  // 25 s of play

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(fs::path(KARANLIK_SOURCE_DIR) / "content" / "scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Paths the script language takes as one word.
bool Plain(const std::string& path) {
    return !path.empty() && path.find_first_of(" \t\"#;@$[]") == std::string::npos;
}

class Monkey {
public:
    Monkey(eng::App& app, karanlik::ScriptRunner& runner, const std::ostringstream& out,
           std::ofstream& script, uint32_t seed)
        : app_(app), runner_(runner), out_(out), script_(script), random_(seed) {}

    /// Runs one line; false when the runner stopped the script (a limit: a hang).
    bool Do(const std::string& line) {
        script_ << line << '\n' << std::flush;
        runner_.RunText("monkey.play", line);
        return !Stopped();
    }
    bool Stopped() const { return out_.str().find("stopped:") != std::string::npos; }

    std::vector<std::string> Shown(bool buttons) const {
        std::vector<std::string> paths;
        if (!app_.scene()) return paths;
        auto add = [&](eng::Component* c) {
            if (c->enabled && c->object().activeInHierarchy() && Plain(c->object().path()))
                paths.push_back(c->object().path());
        };
        if (buttons)
            for (auto* b : app_.scene()->FindComponents<eng::Button>(false)) add(b);
        else
            for (auto* c : app_.scene()->FindComponents<eng::Collider>(false)) add(c);
        return paths;
    }

    std::string Pick(const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random_)];
    }
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<>(lo, hi)(random_);
    }
    static std::string Num(double v) {
        std::ostringstream s;
        s.precision(3);
        s << std::fixed << v;
        return s.str();
    }

    /// One random input.
    std::string Next(const std::vector<std::string>& scenes, const std::string& home) {
        const int roll = std::uniform_int_distribution<>(0, 99)(random_);
        // Left for another scene (a button, a scene change), it mostly goes back soon, so
        // the scene under test gets most of the frames.
        if (app_.scene() && app_.scene()->name() != home && roll < 10) return "scene " + home;
        if (roll < 30) {
            const auto buttons = Shown(true);
            if (!buttons.empty()) return "click " + Pick(buttons);
        } else if (roll < 38) {
            const auto colliders = Shown(false);
            if (!colliders.empty()) return "tap " + Pick(colliders);
        } else if (roll < 56) {
            return "walk " + Num(Uniform(-1, 1)) + " " + Num(Uniform(-1, 1)) + " " +
                   Num(Uniform(0.1, 1.5));
        } else if (roll < 70) {
            return "look " + Num(Uniform(-400, 400)) + " " + Num(Uniform(-200, 200)) + " " +
                   Num(Uniform(0.05, 0.5));
        } else if (roll < 82) {
            static const std::vector<std::string> keys = {"escape", "f", "r",  "e",    "space",
                                                          "w",      "s", "up", "left", "5"};
            return "key " + Pick(keys) +
                   (std::uniform_int_distribution<>(0, 1)(random_) ? " down" : " up");
        } else if (roll < 84) {
            return "scene " + Pick(scenes);
        } else if (roll < 92) {
            return "wait " + Num(Uniform(0.05, 2));
        }
        return "frames " + std::to_string(std::uniform_int_distribution<>(1, 30)(random_));
    }

private:
    eng::App& app_;
    karanlik::ScriptRunner& runner_;
    const std::ostringstream& out_;
    std::ofstream& script_;
    std::mt19937 random_;
};

// FNV-1a: each scene its own random input, the same on every machine.
uint32_t NameHash(const std::string& name) { return eng::Fnv1a32::Of(name); }

bool IsLevel(const eng::App& app) {
    bool level = false;
    if (app.scene())
        app.scene()->ForEachObject(
            [&](eng::Object& o) { level = level || o.name() == "durdurmaui"; });
    return level;
}

struct Tally {
    int runs = 0;
    long long frames = 0;
    long long home = 0;
};
Tally& Total() {
    static Tally t;
    return t;
}

class MonkeyPlay : public testing::TestWithParam<std::string> {};

TEST_P(MonkeyPlay, RandomInputNeverCrashesHangsOrStrandsThePlayer) {
    const std::string scene = GetParam();
    const auto scenes = SceneNames();
    const fs::path dir = fs::path(KARANLIK_BUILD_DIR) / "monkey";
    fs::create_directories(dir);
    eng::Log::SetStderrEnabled(false);
    for (uint32_t seed = 1; seed <= kSeedsPerScene; ++seed) {
        SCOPED_TRACE(scene + " seed " + std::to_string(seed));
        const fs::path file = dir / (scene + "-" + std::to_string(seed) + ".play");
        std::ofstream script(file);
        TempDir data;
        karanlik::runner_bindings::BeginScript(data.path());
        {
            auto app = karanlik::MakeGameApp();
            karanlik::runner_bindings::PrepareApp(*app);
            eng::App::Restart();
            eng::Time::Reset();
            eng::Input::Reset();
            eng::Random::Seed(0);
            eng::Log::ClearHistory();
            std::ostringstream out;
            karanlik::ScriptRunner runner(*app, out);
            karanlik::ScriptLimits limits;
            limits.wallSeconds = 120;
            runner.SetLimits(limits);
            Monkey monkey(*app, runner, out, script, seed * 7919u + NameHash(scene));
            ASSERT_TRUE(monkey.Do("scene " + scene));
            const auto frames = [&] { return static_cast<long long>(runner.seconds() * 60 + 0.5); };
            long long home = 0;  // frames played in the scene under test
            while (frames() < kFramesPerRun) {
                const long long before = frames();
                const bool inHome = app->scene() && app->scene()->name() == scene;
                ASSERT_TRUE(monkey.Do(monkey.Next(scenes, scene))) << file;
                if (inHome) home += frames() - before;
            }
            // The level as the monkey left it, or the scene under test again.
            if (!IsLevel(*app) && app->scene() && app->scene()->name() != scene) {
                monkey.Do("scene " + scene);
                monkey.Do("frames 60");
            }

            // Wherever the monkey left it, a level can still be left for the menu.
            for (int attempt = 0; attempt < 8 && IsLevel(*app); ++attempt) {
                for (const char* up : {"key escape up", "key w up", "key space up"}) monkey.Do(up);
                const auto buttons = monkey.Shown(true);
                if (std::find(buttons.begin(), buttons.end(), "/Canvas/durdurmaui/Exit") !=
                    buttons.end()) {
                    monkey.Do("click /Canvas/durdurmaui/Exit");
                    monkey.Do("wait 3");
                } else if (attempt % 2) {
                    monkey.Do("wait 3");  // an end screen goes back by itself
                } else {
                    monkey.Do("key escape down");
                    monkey.Do("frames 2");
                    monkey.Do("key escape up");
                    monkey.Do("frames 2");
                }
            }
            EXPECT_FALSE(IsLevel(*app)) << "stuck in the level: " << file;
            EXPECT_FALSE(monkey.Stopped()) << file;
            Total().runs += 1;
            Total().frames += frames();
            Total().home += home;
            eng::App::Restart();
        }
        karanlik::runner_bindings::EndScript();
    }
    std::printf("monkey %s: %d runs, %lld frames (%lld in the scene under test) so far\n",
                scene.c_str(), Total().runs, Total().frames, Total().home);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyPlay, testing::ValuesIn(SceneNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
