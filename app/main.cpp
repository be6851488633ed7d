#include <CLI/CLI.hpp>

#include "engine/core/app.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    CLI::App cli{"Karanlık: a first-person horror game"};
    CLI11_PARSE(cli, argc, argv);
    eng::App app;
    app.RegisterScene("empty", [](eng::Scene&) {});
    app.LoadNow("empty");
    app.Frame(1.0 / 60.0);
    return 0;
}
