#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karanlik {

/// Parses the command line. Empty when the game should go on; else the exit status: 0 after
/// --help or --version, 2 after a usage error, which is told on stderr in one line.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv);

/// The interface language for a name: English, Turkish, Russian, Hindi, Arabic, Spanish or
/// Portuguese, in any case, or their two-letter codes (en, tr, ru, hi, ar, es, pt). The
/// number is the settings page's (0 English … 6 Portuguese); -1 for an unknown name.
int32_t LanguageIndex(std::string_view name);
/// "english, turkish, …" for help and errors.
std::string LanguageNames();

}  // namespace karanlik
