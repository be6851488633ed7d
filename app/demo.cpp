#include <cstdio>
#include <map>

#include "app/runner.h"
#include "engine/scene/reflect.h"
#include "engine/ui/rect.h"

namespace karanlik {
namespace {

/// The statics a player would care about while watching: the wallet and the objective counters.
constexpr std::pair<const char*, const char*> kWatched[] = {
    {"coinSistem", "coin"},         {"keys", "anahtarsayisi"},     {"keys", "broomsayisi"},
    {"keys", "toplamanahtar"},      {"MasaNew", "vasecount"},      {"MasaNew", "broomcount"},
    {"keyler2", "anahtarsayilari"}, {"ma2key", "anahtarsayilari"}, {"Puzzle", "puzzle"},
    {"gorevler", "puzzlesayi"},
};

std::string Describe(const nlohmann::json& j) {
    if (j.is_number()) return FormatNumber(j.get<double>(), j.is_number_float());
    return j.dump();
}

/// Tells the run as a story: one line per thing a player would notice.
class Narrator : public RunObserver {
public:
    explicit Narrator(std::ostream& out) : out_(out) {}

    void ScriptStarted(const std::string& file) override { out_ << "Demo run: " << file << '\n'; }

    void Logged(const eng::Log::Line& line, double seconds) override {
        if (line.text.rfind("scene \"", 0) == 0 &&
            line.text.find("\" loaded") != std::string::npos) {
            Say(seconds, line.text);
            screens_.clear();  // a new scene: its panels are reported afresh
        } else if (line.level == eng::LogLevel::Error) {
            Say(seconds, "error: " + line.text);
        }
    }

    void Step(eng::App& app, double seconds) override {
        for (auto [owner, name] : kWatched) {
            const eng::ClassInfo* info = eng::Registry::Get().Find(owner);
            const eng::StaticInfo* st = info ? info->FindStatic(name) : nullptr;
            if (!st) continue;
            const std::string key = std::string(owner) + "." + name;
            const std::string now = Describe(st->get());
            auto [it, added] = statics_.try_emplace(key, now);
            if (!added && it->second != now) {
                Say(seconds, (key == "coinSistem.coin" ? std::string("coins") : key) + ": " +
                                 it->second + " -> " + now);
                it->second = now;
            }
        }
        eng::Scene* scene = app.scene();
        if (!scene) return;
        for (eng::Canvas* canvas : scene->FindComponents<eng::Canvas>()) {
            for (const auto& panel : canvas->object().children()) {
                const bool shown = panel->alive() && panel->activeInHierarchy();
                auto [it, added] = screens_.try_emplace(panel->path(), false);
                if (it->second != shown) {
                    Say(seconds, (shown ? "shown: " : "hidden: ") + panel->path());
                    it->second = shown;
                }
            }
        }
    }

private:
    void Say(double seconds, const std::string& text) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", seconds);
        out_ << stamp << text << '\n';
    }

    std::ostream& out_;
    std::map<std::string, std::string> statics_;
    std::map<std::string, bool> screens_;
};

std::filesystem::path DemoScript() {
    const std::filesystem::path relative = "content/demo/typical-run.play";
    if (std::filesystem::exists(relative)) return relative;
    return std::filesystem::path(KARANLIK_SOURCE_DIR) / relative;
}

}  // namespace

std::unique_ptr<RunObserver> MakeNarrator(std::ostream& out) {
    return std::make_unique<Narrator>(out);
}

int RunDemo(std::ostream& out, const std::optional<std::filesystem::path>& dataDir) {
    auto narrator = MakeNarrator(out);
    RunOptions options;
    options.dataDir = dataDir;
    options.observer = narrator.get();
    return RunScriptFiles({DemoScript().string()}, options, out);
}

}  // namespace karanlik
