#include <array>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>

#include "app/runner.h"
#include "engine/platform/content_root.h"
#include "engine/scene/reflect.h"
#include "engine/ui/rect.h"

namespace karanlik {
namespace {

/// Where a watched number lives: a static, or a field of the scene's first live component.
struct Source {
    const char* type = nullptr;
    const char* name = nullptr;
    bool field = false;
};

/// One counter a player reads off the screen, told as "LABEL N" or "LABEL N/TOTAL". The total
/// is another number, or fixed as the HUD draws it.
struct Counter {
    const char* label;
    Source value;
    Source total = {};
    const char* fixedTotal = nullptr;
};

/// The wallet and the objective counters; those of levels not in the build are skipped.
const Counter kCounters[] = {
    {"coins", {"coinSistem", "coin"}},
    {"keys", {"keys", "anahtarsayisi"}, {"keys", "toplamanahtar"}},
    {"brooms", {"keys", "broomsayisi"}, {}, "1"},
    {"table vases", {"MasaNew", "vasecount", true}, {}, "7"},
    {"table broom", {"MasaNew", "broomcount", true}, {}, "1"},
    {"keys", {"keyler2", "anahtarsayilari"}},
    {"keys", {"ma2key", "anahtarsayilari"}},
    {"puzzle", {"Puzzle", "puzzle"}},
    {"puzzles", {"gorevler", "puzzlesayi"}},
};
constexpr size_t kCounterCount = std::size(kCounters);

std::string Describe(const nlohmann::json& j) {
    if (j.is_number()) return FormatNumber(j.get<double>(), j.is_number_float());
    return j.dump();
}

std::optional<std::string> Read(eng::App& app, const Source& s) {
    const eng::ClassInfo* info = eng::Registry::Get().Find(s.type);
    if (!info) return std::nullopt;
    if (!s.field) {
        const eng::StaticInfo* st = info->FindStatic(s.name);
        if (!st) return std::nullopt;
        return Describe(st->get());
    }
    const eng::FieldInfo* f = info->FindField(s.name);
    eng::Scene* scene = app.scene();
    if (!f || !scene) return std::nullopt;
    for (eng::Component* c : scene->AllComponents())
        if (c->type().Answers(s.type) && c->alive() && c->object().alive())
            return Describe(f->get(*c));
    return std::nullopt;
}

/// What the counter shows now; nothing while what it counts is not there.
std::optional<std::string> Show(eng::App& app, const Counter& c) {
    auto value = Read(app, c.value);
    if (!value) return std::nullopt;
    if (c.fixedTotal) return *value + "/" + c.fixedTotal;
    if (c.total.type) {
        auto total = Read(app, c.total);
        if (total) return *value + "/" + *total;
    }
    return value;
}

/// Tells the run as a story: one line per thing a player would notice. Counters that change
/// at the same moment (the seven deliveries at the table) make one line, with where they
/// ended.
class Narrator : public RunObserver {
public:
    explicit Narrator(std::ostream& out) : out_(out) {}

    void ScriptStarted(const std::string& file) override { Print(0, "Demo run: " + file, false); }
    void ScriptEnded() override { Flush(); }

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
        if (pending_ && seconds != pendingAt_) Flush();
        for (size_t i = 0; i < kCounterCount; ++i) {
            auto now = Show(app, kCounters[i]);
            if (!now) {
                // Gone with its scene: a later one starts afresh, after any change still untold.
                if (told_[i] && now_[i] != told_[i]) Flush();
                told_[i].reset();
                now_[i].reset();
                continue;
            }
            now_[i] = now;
            if (!told_[i]) {
                told_[i] = now;  // the first sight is where it starts, not a change
            } else if (*now != *told_[i] && !pending_) {
                pending_ = true;
                pendingAt_ = seconds;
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
    /// Tells the counters that changed since they were last told, on one line.
    void Flush() {
        if (!pending_) return;
        pending_ = false;
        std::string line;
        for (size_t i = 0; i < kCounterCount; ++i) {
            if (!now_[i] || now_[i] == told_[i]) continue;
            if (!line.empty()) line += ", ";
            line += std::string(kCounters[i].label) + " " + *now_[i];
            told_[i] = now_[i];
        }
        if (!line.empty()) Print(pendingAt_, line, true);
    }
    void Say(double seconds, const std::string& text) {
        Flush();
        Print(seconds, text, true);
    }
    void Print(double seconds, const std::string& text, bool stamped) {
        if (stamped) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "[%7.2f s] ", seconds);
            out_ << stamp;
        }
        out_ << text << '\n';
    }

    std::ostream& out_;
    std::array<std::optional<std::string>, kCounterCount> told_;  // as last told
    std::array<std::optional<std::string>, kCounterCount> now_;   // as last seen
    bool pending_ = false;  // a counter shows something not yet told
    double pendingAt_ = 0;  // when it changed
    std::map<std::string, bool> screens_;
};

std::filesystem::path DemoScript() { return eng::ContentRoot() / "demo" / "typical-run.play"; }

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
