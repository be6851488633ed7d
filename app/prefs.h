#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace karanlik {

/// What `karanlik prefs …` was asked to do.
struct PrefsArgs {
    CLI::App* command = nullptr;  ///< the `prefs` subcommand
    std::string action;           ///< list, get, set, delete, reset
    bool all = false;             ///< list: every key the game knows, set or not
    std::string key;
    std::string type;  ///< for set: float, int or string
    std::string value;
    bool force = false;  ///< for set: store a value the game does not allow for its key
};

/// Adds `prefs list|get KEY|set [--force] KEY TYPE VALUE|delete KEY|reset` to `cli`; the parsed
/// arguments land in `args`, which must outlive the parse.
void AddPrefsCommand(CLI::App& cli, PrefsArgs& args);

/// Runs the prefs tool on the save store of `options`' data directory. Returns the exit code.
int RunPrefs(const eng::PlatformOptions& options, const PrefsArgs& args);

}  // namespace karanlik
