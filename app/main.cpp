/*
 * Reads the command line and sends the process down one path: a tool command, play scripts, the
 * window or the headless demo. Options are bound to local variables that the parse fills; language
 * and content folder are settled next, before any command runs. The tool commands come first and
 * return on their own, then scripts, then the window if one is wanted or available, and the demo
 * is what remains. The platform must be started before the language is saved, and that before the
 * game is made, so the order of the blocks matters.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/check.h"
#include "app/command_line.h"
#include "app/components.h"
#include "app/prefs.h"
#include "app/runner.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/links.h"
#include "engine/platform/platform.h"
#include "engine/platform/view_settings.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/free_camera_mode.h"
#include "game/menu/diller.h"
#ifdef KARANLIK_HAS_WINDOW
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/setup.h"
#include "render/level_map.h"
#include "render/run_window.h"

namespace {
// Shows every frame of a play script in the window.
struct PresentEachStep : karanlik::RunObserver {
    // Borrowed, not owned: it must be set before the runner takes its first step and stay valid
    // until the script ends.
    const std::function<void()>* present;
    void Step(eng::App&, double) override { (*present)(); }
};
}  // namespace
#endif

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    // CLI11 keeps references to the variables bound here and below and writes them during the
    // parse, so they have to live in main and hold nothing from the user until ParseCommandLine
    // returns.
    eng::PlatformOptions options;
    cli.add_option("--data-dir", options.dataDir, "Directory for the save store and log.txt");
    cli.add_option("--culture", options.culture, "Culture for dates and numbers, e.g. tr-TR");
    cli.add_option("--seed", options.seed, "Seed for the random numbers");
    std::string content;
    cli.add_option("--content", content, "The content folder (scenes/, prefabs/)");
    std::string language;
    cli.add_option("--language", language,
                   "Interface language, kept as if chosen in the settings: " +
                       karanlik::LanguageNames());
    cli.set_version_flag("--version", std::string("karanlik ") + KARANLIK_VERSION);

    karanlik::PrefsArgs prefs;
    // Also fills prefs.command, which is dereferenced after the parse whatever command was given,
    // so this call cannot be made conditional.
    karanlik::AddPrefsCommand(cli, prefs);
#ifdef KARANLIK_HAS_WINDOW
    karanlik::WindowOptions window;
    bool forceWindow = false, forceHeadless = false;
    auto* windowFlag =
        cli.add_flag("--window", forceWindow, "Play in a window (fails without a display)");
    // Giving both --window and --headless is a usage error, so the code below never has to choose
    // between them.
    cli.add_flag("--headless", forceHeadless, "Play headless even when a display exists")
        ->excludes(windowFlag);
    cli.add_option("--screenshot", window.screenshot,
                   "Write a PNG of the window after --frames frames and exit");
    cli.add_option("--frames", window.frames, "Frames to run in the window (0: until closed)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", window.script, "Play script to run in the window");
    cli.add_option("--scene", window.scene,
                   "Scene to open in the window instead of the menu (e.g. viewer)");
    bool freeCamera = false;
    cli.add_flag("--free-camera", freeCamera,
                 "Look at the levels without playing: fly with W A S D, Q and E and the mouse; "
                 "no creature, no HUD");
    cli.add_option("--quality", window.quality,
                   "Draw at this quality level (0-3) whatever the settings say")
        ->check(CLI::Range(0, 3));
#endif

    std::vector<std::string> scripts;
    bool runLog = false;
    auto* run = cli.add_subcommand("run", "Run play scripts headless against the game");
    run->add_option("scripts", scripts, "FILE.play…")->required();
    run->add_flag("--log", runLog, "Echo the game's log to stderr");
    run->fallthrough();  // --data-dir after the scripts
    run->footer(karanlik::ScriptCommandHelp());
    auto* demo = cli.add_subcommand("demo", "Play the demo run headless and tell what happens");
    demo->fallthrough();

    std::vector<std::string> checkScenes;
    auto* check = cli.add_subcommand("check", "Check scenes and prefabs for content errors");
    check->add_option("scenes", checkScenes, "Scene names or prefabs/NAME.json (default: all)");
    check->fallthrough();

    std::vector<std::string> componentNames;
    auto* components = cli.add_subcommand(
        "components", "List every component a scene can use, with its fields and handlers");
    components->add_option("names", componentNames, "Component names (default: all)");

#ifdef KARANLIK_HAS_WINDOW
    karanlik::MapOptions map;
    auto* mapCommand = cli.add_subcommand(
        "map",
        "Draw a lit top-down view of a level into a PNG (needs a display; xvfb-run will do)");
    mapCommand->add_option("scene", map.scene, "The level, e.g. labirent")->required();
    mapCommand->add_option("file", map.file, "The PNG to write")->required();
    mapCommand->add_option("--size", map.size, "Pixels along the level's longer side (1024)")
        ->check(CLI::Range(64, 8192));
    mapCommand->fallthrough();
#endif

    // The test is whether a status exists, not whether it is nonzero: --help yields 0 and still
    // ends the program here.
    if (const auto status = karanlik::ParseCommandLine(cli, argc, argv)) return *status;
    // Stays -1 when no language was asked for, which applyLanguage takes as "leave the saved one
    // alone". An unknown name is refused before any store is opened.
    int32_t languageIndex = -1;
    if (!language.empty()) {
        languageIndex = karanlik::LanguageIndex(language);
        if (languageIndex < 0) {
            std::cerr << "karanlik: --language: unknown language \"" << language
                      << "\" (one of " << karanlik::LanguageNames() << ")\n";
            return 2;
        }
    }
    // The chosen language is saved where the settings page keeps it, so the scenes read it.
    const auto applyLanguage = [&] {
        if (languageIndex < 0) return;
        game::diller::hangidil = languageIndex;
        game::diller::KaydetDil();
    };
    // Has to come before the run header, which names the content folder, and before the commands
    // below that load from it.
    if (!content.empty()) eng::SetContentRoot(content);
    eng::Log::SetRunHeader(std::string("karanlik ") + KARANLIK_VERSION + " started, content " +
                           eng::ContentRoot().string());
    // These three return before main starts the platform. Prefs opens the save store by itself,
    // and only when it has something to change.
    if (prefs.command->parsed()) return karanlik::RunPrefs(options, prefs);
    if (check->parsed()) return karanlik::RunCheck(checkScenes);
    if (components->parsed()) return karanlik::RunComponents(componentNames, std::cout);
#ifdef KARANLIK_HAS_WINDOW
    if (mapCommand->parsed()) {
        // Drawn on a store of its own, so a designer's map leaves the player's saves alone.
        std::error_code ec;
        // The process id keeps two map runs at the same time in separate folders. If the system
        // has no usable temporary folder, the path before the name is empty and the scratch folder
        // is relative to the working directory.
        const auto scratch = std::filesystem::temp_directory_path(ec) /
                             ("karanlik-map-" + std::to_string(::getpid()));
        // A copy, so culture and seed from the command line still hold for the drawing; only the
        // store and the log file differ.
        eng::PlatformOptions mapPlatform = options;
        mapPlatform.dataDir = scratch.string();
        mapPlatform.logFile = false;
        // Starts as failure, so a platform that does not start reports 1 and still passes through
        // the removal below instead of returning early.
        int status = 1;
        if (const std::string error = eng::StartPlatform(mapPlatform); !error.empty()) {
            std::cerr << "karanlik map: " << error << "\n";
        } else {
            // Declared inside this block so the game is destroyed before its data folder is
            // removed.
            auto game = karanlik::MakeGameApp();
            status = karanlik::DrawLevelMap(*game, map);
        }
        // The error code is not looked at: a folder that cannot be removed does not turn a drawn
        // map into a failure.
        std::filesystem::remove_all(scratch, ec);
        return status;
    }
#endif

    // An empty --data-dir becomes "none given" for the script and demo runners, rather than an
    // empty path.
    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    // Tested before the window block, so play scripts given to the run command stay headless even
    // where a display exists.
    if (*run) {
        karanlik::RunOptions runOptions;
        runOptions.dataDir = dataDir;
        runOptions.echoLog = runLog;
        return karanlik::RunScriptFiles(scripts, runOptions, std::cout);
    }
#ifdef KARANLIK_HAS_WINDOW
    // The demo command and --headless rule the window out, even together with --screenshot.
    // Otherwise --window or --screenshot settles it without asking for a display, so a missing one
    // shows up as an error instead of a quiet headless run. With neither, WindowAvailable decides.
    if (!*demo && !forceHeadless &&
        (forceWindow || !window.screenshot.empty() || karanlik::WindowAvailable())) {
        if (const std::string error = eng::StartPlatform(options); !error.empty()) {
            eng::Log::Error(error);
            return 1;
        }
        applyLanguage();
        // A player's window opens as it was left; scripted and screenshot runs keep their size.
        eng::ViewSettings::LoadAll();
        // Both sides must be positive to be used; a saved width without a height leaves the
        // default size whole.
        if (window.script.empty() && window.screenshot.empty() &&
            eng::ViewSettings::windowWidth > 0 && eng::ViewSettings::windowHeight > 0) {
            window.width = eng::ViewSettings::windowWidth;
            window.height = eng::ViewSettings::windowHeight;
        }
        // The callback refers to window by reference, which holds because RunWindow is called
        // while window is still in scope. An unreadable script gives 2, like a usage error.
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
                // Points at the callback's own parameter, which outlasts the runner and observer
                // declared beside it.
                observer.present = &present;
                runner.SetObserver(&observer);
                return runner.RunText(window.script, text.str()).ExitStatus();
            };
        // A player in the window gets the browser; scripted and screenshot runs only record.
        if (window.script.empty() && window.screenshot.empty()) eng::Links::SetHeadless(false);
        auto game = karanlik::MakeGameApp();
        // Added before RunWindow takes the game over. The headless paths never look at this flag.
        if (freeCamera) game->AddSystem(std::make_shared<game::FreeCameraMode>());
        return karanlik::RunWindow(window, *game);
    }
#endif
    // The explicit demo gets the data folder and leaves starting the platform to the runner, so
    // --language is not saved on this path.
    if (*demo) return karanlik::RunDemo(std::cout, dataDir);
    // Headless, the demo is the game; it still starts on the player's own store, so what
    // the command line chose is kept for the next run.
    if (const std::string error = eng::StartPlatform(options); !error.empty()) {
        eng::Log::Error(error);
        return 1;
    }
    applyLanguage();
    return karanlik::RunDemo(std::cout, dataDir);
}
