#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/check.h"
#include "app/prefs.h"
#include "app/runner.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_loader.h"

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    eng::PlatformOptions options;
    cli.add_option("--data-dir", options.dataDir, "Directory for the save store and log.txt");
    cli.add_option("--culture", options.culture, "Culture for dates and numbers, e.g. tr-TR");
    cli.add_option("--seed", options.seed, "Seed for the random numbers");
    std::string content;
    cli.add_option("--content", content, "The content folder (scenes/, prefabs/)");

    karanlik::PrefsArgs prefs;
    karanlik::AddPrefsCommand(cli, prefs);

    std::vector<std::string> scripts;
    bool runLog = false;
    auto* run = cli.add_subcommand("run", "Run play scripts headless against the game");
    run->add_option("scripts", scripts, "FILE.play…")->required();
    run->add_flag("--log", runLog, "Echo the game's log to stderr");
    run->fallthrough();  // --data-dir after the scripts
    auto* demo = cli.add_subcommand("demo", "Play the demo run headless and tell what happens");
    demo->fallthrough();

    std::vector<std::string> checkScenes;
    auto* check = cli.add_subcommand("check", "Check scenes and prefabs for content errors");
    check->add_option("scenes", checkScenes, "Scene names or prefabs/NAME.json (default: all)");
    check->fallthrough();

    CLI11_PARSE(cli, argc, argv);
    if (!content.empty()) eng::SetContentRoot(content);
    if (prefs.command->parsed()) return karanlik::RunPrefs(options, prefs);
    if (check->parsed()) return karanlik::RunCheck(checkScenes);

    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    if (*run) {
        karanlik::RunOptions runOptions;
        runOptions.dataDir = dataDir;
        runOptions.echoLog = runLog;
        return karanlik::RunScriptFiles(scripts, runOptions, std::cout);
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (*demo || !display) return karanlik::RunDemo(std::cout, dataDir);

    if (const std::string error = eng::StartPlatform(options); !error.empty()) {
        eng::Log::Error(error);
        return 1;
    }
    // The window front end comes here; until then the demo is the game.
    return karanlik::RunDemo(std::cout, dataDir);
}
