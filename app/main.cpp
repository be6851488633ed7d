#include <CLI/CLI.hpp>

#include "app/check.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    std::string content;
    cli.add_option("--content", content, "The content folder (scenes/, prefabs/)");
    std::vector<std::string> checkScenes;
    auto* check = cli.add_subcommand("check", "Check scenes and prefabs for content errors");
    check->add_option("scenes", checkScenes, "Scene names or prefabs/NAME.json (default: all)");
    CLI11_PARSE(cli, argc, argv);
    if (!content.empty()) eng::SetContentRoot(content);
    if (check->parsed()) return karanlik::RunCheck(checkScenes);
    eng::App app;
    app.RegisterScene("empty", [](eng::Scene&) {});
    app.LoadNow("empty");
    app.Frame(1.0 / 60.0);
    return 0;
}
