#include <CLI/CLI.hpp>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "app/check.h"
#include "app/command_line.h"
#include "app/components.h"
#include "app/man_page.h"
#include "app/prefs.h"
#include "app/runner.h"
#include "app/schema.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/links.h"
#include "engine/platform/platform.h"
#include "engine/platform/view_settings.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/free_camera_mode.h"
#include "game/menu/diller.h"
#include "game/menu/menu.h"
#ifdef KARANLIK_HAS_WINDOW
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/setup.h"
#include "render/level_map.h"
#include "render/run_window.h"
#endif

namespace {

/// What the command line chose, and the subcommands it can name.
struct Choices {
    eng::PlatformOptions options;
    std::string content;
    std::string language;
    int32_t languageIndex = -1;
    karanlik::PrefsArgs prefs;

    CLI::App* run = nullptr;
    std::vector<std::string> scripts;
    bool runLog = false;
    CLI::App* demo = nullptr;
    CLI::App* check = nullptr;
    std::vector<std::string> checkScenes;
    bool checkPlaced = false;
    bool manPage = false;
    CLI::App* components = nullptr;
    std::vector<std::string> componentNames;
    bool componentsJson = false;
    CLI::App* schema = nullptr;
#ifdef KARANLIK_HAS_WINDOW
    render::WindowOptions window;
    bool forceWindow = false;
    bool forceHeadless = false;
    bool freeCamera = false;
    CLI::App* map = nullptr;
    render::MapOptions mapOptions;
    CLI::Option* headlessFlag = nullptr;
    /// The options only a window uses; headless or with a subcommand they would do nothing.
    std::vector<CLI::Option*> windowOnly;
#endif

    std::optional<std::filesystem::path> dataDir() const {
        if (options.dataDir.empty()) return std::nullopt;
        return std::filesystem::path(options.dataDir);
    }
    /// The chosen language is saved where the settings page keeps it, so the scenes read it.
    /// A language given here counts as the first-launch panel's choice too, so the panel
    /// does not ask again.
    void ApplyLanguage() const {
        if (languageIndex < 0) return;
        game::diller::hangidil = languageIndex;
        game::diller::KaydetDil();
        game::menu::ilkgiris = 10;
        game::menu::Kaydetdilsecme();
    }
};

void AddGameOptions(CLI::App& cli, Choices& c) {
    cli.add_option("--data-dir", c.options.dataDir, "Directory for the save store and log.txt");
    cli.add_option("--culture", c.options.culture, "Culture for dates and numbers, e.g. tr-TR");
    cli.add_option("--seed", c.options.seed, "Seed for the random numbers");
    cli.add_option("--content", c.content, "The content folder (scenes/, prefabs/)");
    cli.add_option(
        "--language", c.language,
        "Interface language, kept as if chosen in the settings: " + karanlik::LanguageNames());
    cli.set_version_flag("--version", std::string("karanlik ") + KARANLIK_VERSION);
    // The build writes the manual page with it; not for players, so not in --help.
    cli.add_flag("--man-page", c.manPage, "Print the manual page (roff)")->group("");
    karanlik::AddPrefsCommand(cli, c.prefs);
#ifdef KARANLIK_HAS_WINDOW
    render::WindowOptions& window = c.window;
    auto* windowFlag =
        cli.add_flag("--window", c.forceWindow, "Play in a window (fails without a display)");
    c.headlessFlag =
        cli.add_flag("--headless", c.forceHeadless, "Play headless even when a display exists")
            ->excludes(windowFlag);
    c.windowOnly = {
        cli.add_option("--screenshot", window.screenshot,
                       "Write a PNG of the window after --frames frames and exit"),
        cli.add_option("--frames", window.frames, "Frames to run in the window (0: until closed)")
            ->check(CLI::NonNegativeNumber),
        cli.add_option("--script", window.script, "Play script to run in the window"),
        cli.add_option("--scene", window.scene,
                       "Scene to open in the window instead of the menu (e.g. viewer)"),
        cli.add_flag("--free-camera", c.freeCamera,
                     "Look at the levels without playing: fly with W A S D, Q and E and the "
                     "mouse; no creature, no HUD"),
        cli.add_option("--quality", window.quality,
                       "Draw at this quality level (0-3) whatever the settings say")
            ->check(CLI::Range(0, 3)),
    };
#endif
}

void AddSubcommands(CLI::App& cli, Choices& c) {
    c.run = cli.add_subcommand("run", "Run play scripts headless against the game");
    c.run->add_option("scripts", c.scripts, "FILE.play…")->required();
    c.run->add_flag("--log", c.runLog, "Echo the game's log to stderr");
    c.run->fallthrough();  // --data-dir after the scripts
    c.run->footer(karanlik::ScriptCommandHelp());
    c.demo = cli.add_subcommand("demo", "Play the demo run headless and tell what happens");
    c.demo->fallthrough();

    c.check = cli.add_subcommand("check", "Check scenes and prefabs for content errors");
    c.check->add_option("scenes", c.checkScenes, "Scene names or prefabs/NAME.json (default: all)");
    c.check->add_flag("--positions", c.checkPlaced,
                      "Start each problem with FILE:LINE:COLUMN: of the value it is about");
    c.check->fallthrough();

    c.components = cli.add_subcommand(
        "components", "List every component a scene can use, with its fields and handlers");
    c.components->add_option("names", c.componentNames, "Component names (default: all)");
    c.components->add_flag("--json", c.componentsJson,
                           "As JSON: fields with types, units and ranges, statics, handlers");
    c.schema =
        cli.add_subcommand("schema", "Print a JSON Schema of scene files and prefabs, for editors");

#ifdef KARANLIK_HAS_WINDOW
    c.map = cli.add_subcommand(
        "map",
        "Draw a lit top-down view of a level into a PNG (needs a display; xvfb-run will do)");
    c.map->add_option("scene", c.mapOptions.scene, "The level, e.g. labirent")->required();
    c.map->add_option("file", c.mapOptions.file, "The PNG to write")->required();
    c.map->add_option("--size", c.mapOptions.size, "Pixels along the level's longer side (1024)")
        ->check(CLI::Range(render::MapOptions::kMinSize, render::MapOptions::kMaxSize));
    c.map->fallthrough();
#endif
}

int RunScripts(Choices& c) {
    karanlik::RunOptions runOptions;
    runOptions.dataDir = c.dataDir();
    runOptions.echoLog = c.runLog;
    return karanlik::RunScriptFiles(c.scripts, runOptions, std::cout);
}

/// Headless, the demo is the game; it still starts on the player's own store (unless `demo`
/// was asked for), so what the command line chose is kept for the next run.
int RunHeadless(Choices& c) {
    if (*c.demo) return karanlik::RunDemo(std::cout, c.dataDir());
    if (const std::string error = eng::StartPlatform(c.options); !error.empty()) {
        eng::Log::Error(error);
        return 1;
    }
    c.ApplyLanguage();
    return karanlik::RunDemo(std::cout, c.dataDir());
}

#ifdef KARANLIK_HAS_WINDOW
// Shows every frame of a play script in the window.
struct PresentEachStep : karanlik::RunObserver {
    const std::function<void()>* present;
    void Step(eng::App&, double) override { (*present)(); }
};

int RunMap(Choices& c) {
    // Drawn on a store of its own, so a designer's map leaves the player's saves alone.
    std::error_code ec;
    const auto scratch =
        std::filesystem::temp_directory_path(ec) / ("karanlik-map-" + std::to_string(::getpid()));
    eng::PlatformOptions mapPlatform = c.options;
    mapPlatform.dataDir = scratch.string();
    mapPlatform.logFile = false;
    int status = 1;
    if (const std::string error = eng::StartPlatform(mapPlatform); !error.empty()) {
        std::cerr << "karanlik map: " << error << "\n";
    } else {
        auto game = karanlik::MakeGameApp();
        status = render::DrawLevelMap(*game, c.mapOptions);
    }
    std::filesystem::remove_all(scratch, ec);
    return status;
}

/// A window-only option where no window opens (headless, or a subcommand) is a usage
/// error rather than silently ignored: "" when the command line is consistent.
std::string WindowOnlyMisuse(const Choices& c, const CLI::App& cli) {
    std::string mode;
    if (c.forceHeadless) mode = "--headless";
    for (const CLI::App* sub : cli.get_subcommands())
        if (sub->parsed()) mode = sub->get_name();
    if (mode.empty()) return "";
    for (const CLI::Option* o : c.windowOnly)
        if (o->count() > 0)
            return o->get_name() + " is for the window; it does nothing with " + mode;
    return "";
}

bool WantsWindow(const Choices& c) {
    if (*c.demo || c.forceHeadless) return false;
    if (c.forceWindow || !c.window.screenshot.empty()) return true;
    if (!render::WindowAvailable()) return false;
    // DISPLAY may name a server that is gone; without --window that plays headless.
    if (!render::DisplayAnswers()) {
        eng::Log::Warning("no display answers; playing headless (--window insists on one)");
        return false;
    }
    return true;
}

int RunInWindow(Choices& c) {
    render::WindowOptions& window = c.window;
    // A player's terminal hears of warnings and errors; what the game merely did (ads loading,
    // scenes loaded) goes to log.txt alone.
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    if (const std::string error = eng::StartPlatform(c.options); !error.empty()) {
        eng::Log::Error(error);
        return 1;
    }
    c.ApplyLanguage();
    // A player's window opens as it was left; scripted and screenshot runs keep their size.
    eng::ViewSettings::LoadAll();
    if (window.script.empty() && window.screenshot.empty() && eng::ViewSettings::windowWidth > 0 &&
        eng::ViewSettings::windowHeight > 0) {
        window.width = eng::ViewSettings::windowWidth;
        window.height = eng::ViewSettings::windowHeight;
    }
    if (!window.script.empty())
        window.runScript = [&](eng::App& app, const std::function<void()>& present) {
            std::ifstream in(window.script);
            if (!in) {
                eng::Log::Error("cannot read play script ", window.script);
                return 2;
            }
            std::stringstream text;
            text << in.rdbuf();
            karanlik::ScriptRunner runner(app, std::cout);
            PresentEachStep observer;
            observer.present = &present;
            runner.SetObserver(&observer);
            return runner.RunText(window.script, text.str()).ExitStatus();
        };
    // A player in the window gets the browser; scripted and screenshot runs only record.
    if (window.script.empty() && window.screenshot.empty()) eng::Links::SetHeadless(false);
    auto game = karanlik::MakeGameApp();
    if (c.freeCamera) game->AddSystem(std::make_shared<game::FreeCameraMode>());
    return render::RunWindow(window, *game);
}
#endif

/// The subcommands, in the order they are looked for; without one the game plays.
std::vector<std::pair<CLI::App*, std::function<int(Choices&)>>> Subcommands(Choices& c) {
    return {
        {c.prefs.command, [](Choices& ch) { return karanlik::RunPrefs(ch.options, ch.prefs); }},
        {c.check, [](Choices& ch) { return karanlik::RunCheck(ch.checkScenes, ch.checkPlaced); }},
        {c.components,
         [](Choices& ch) {
             return karanlik::RunComponents(ch.componentNames, std::cout, ch.componentsJson);
         }},
        {c.schema, [](Choices&) { return karanlik::RunSchema(std::cout); }},
#ifdef KARANLIK_HAS_WINDOW
        {c.map, RunMap},
#endif
        {c.run, RunScripts},
    };
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    Choices c;
    AddGameOptions(cli, c);
    AddSubcommands(cli, c);

    if (const auto status = karanlik::ParseCommandLine(cli, argc, argv)) return *status;
    if (c.manPage) {
        std::cout << karanlik::ManPage(cli);
        return 0;
    }
#ifdef KARANLIK_HAS_WINDOW
    if (const std::string misuse = WindowOnlyMisuse(c, cli); !misuse.empty()) {
        std::cerr << "karanlik: " << misuse << " (karanlik --help lists the options)\n";
        return 2;
    }
#endif
    if (!c.language.empty()) {
        c.languageIndex = karanlik::LanguageIndex(c.language);
        if (c.languageIndex < 0) {
            std::cerr << "karanlik: --language: unknown language \"" << c.language << "\" (one of "
                      << karanlik::LanguageNames() << ")\n";
            return 2;
        }
    }
    if (!c.content.empty()) eng::SetContentRoot(c.content);
    eng::Log::SetRunHeader(std::string("karanlik ") + KARANLIK_VERSION + " started, content " +
                           eng::ContentRoot().string());
    for (auto& [command, runCommand] : Subcommands(c))
        if (command->parsed()) return runCommand(c);
#ifdef KARANLIK_HAS_WINDOW
    if (WantsWindow(c)) return RunInWindow(c);
#endif
    return RunHeadless(c);
}
