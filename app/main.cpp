#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/runner.h"
#include "engine/core/app.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};

    std::vector<std::string> scripts;
    std::string runDataDir;
    bool runLog = false;
    auto* run = cli.add_subcommand("run", "Run play scripts headless against the game");
    run->add_option("scripts", scripts, "FILE.play…")->required();
    run->add_option("--data-dir", runDataDir,
                    "Use this data directory instead of a temporary one per script");
    run->add_flag("--log", runLog, "Echo the game's log to stderr");
    auto* demo =
        cli.add_subcommand("demo", "Play the built-in demo run headless and tell what happens");

    CLI11_PARSE(cli, argc, argv);

    if (*run) {
        karanlik::RunOptions options;
        if (!runDataDir.empty()) options.dataDir = runDataDir;
        options.echoLog = runLog;
        return karanlik::RunScriptFiles(scripts, options, std::cout);
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (*demo || (!display && cli.get_subcommands().empty())) return karanlik::RunDemo(std::cout);

    eng::App app;
    app.RegisterScene("empty", [](eng::Scene&) {});
    app.LoadNow("empty");
    app.Frame(1.0 / 60.0);
    return 0;
}
