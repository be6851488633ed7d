/*
 * Turns a CLI11 parse into either "go on" or an exit status, and maps interface language names and
 * codes to numbers. Both language functions read one table, so a row's position is the number a
 * caller gets as well as its place in the printed list.
 */
#include "app/command_line.h"

#include <array>
#include <cctype>
#include <iostream>

namespace karanlik {
namespace {
struct Language {
    const char* name;
    const char* code;
};
// In the order of the settings page's language numbers.
constexpr std::array<Language, 7> kLanguages{{{"english", "en"},
                                              {"turkish", "tr"},
                                              {"russian", "ru"},
                                              {"hindi", "hi"},
                                              {"arabic", "ar"},
                                              {"spanish", "es"},
                                              {"portuguese", "pt"}}};
}  // namespace

// The help and version exceptions derive from CLI::ParseError, so their handlers must stand before
// the general one. Behind it, --help would be told as a usage error with status 2.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // CLI11's own exit codes (105, 106, …) mean nothing to a shell script; a usage error
        // is 2, as everywhere.
        std::string what = e.what();
        while (!what.empty() && (what.back() == '\n' || what.back() == '.')) what.pop_back();
        std::cerr << "karanlik: " << what << " (karanlik --help lists the options)\n";
        return 2;
    }
    return std::nullopt;
}

// "TR" is lowered to "tr", equals the code in row 1 and gives 1. Only a whole match counts, so
// "turk" and an empty name give -1.
int32_t LanguageIndex(std::string_view name) {
    std::string lower;
    // std::tolower is undefined for negative values other than EOF, and a byte of a non-ASCII
    // letter can be negative as a plain char, hence the cast.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (lower == kLanguages[i].name || lower == kLanguages[i].code)
            return static_cast<int32_t>(i);
    return -1;
}

std::string LanguageNames() {
    std::string out;
    for (const Language& l : kLanguages) out += (out.empty() ? "" : ", ") + std::string(l.name);
    return out;
}

}  // namespace karanlik
