#pragma once
#include <CLI/CLI.hpp>
#include <string>

namespace karanlik {
/// The manual page (roff, section 6) written from the command line's own definitions, its
/// options and subcommands, and the play-script command table, so it says what --help says.
std::string ManPage(const CLI::App& cli);
}  // namespace karanlik
