#include <CLI/CLI.hpp>

#include "app/prefs.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    eng::PlatformOptions options;
    cli.add_option("--data-dir", options.dataDir, "Directory for the save store and log.txt");
    cli.add_option("--culture", options.culture, "Culture for dates and numbers, e.g. tr-TR");
    cli.add_option("--seed", options.seed, "Seed for the random numbers");

    karanlik::PrefsArgs prefs;
    karanlik::AddPrefsCommand(cli, prefs);

    CLI11_PARSE(cli, argc, argv);
    if (prefs.command->parsed()) return karanlik::RunPrefs(options, prefs);

    if (const std::string error = eng::StartPlatform(options); !error.empty()) {
        eng::Log::Error(error);
        return 1;
    }
    eng::App app;
    app.RegisterScene("empty", [](eng::Scene&) {});
    app.LoadNow("empty");
    app.Frame(1.0 / 60.0);
    return 0;
}
