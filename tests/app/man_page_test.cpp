// The manual page the build writes renders with man, and lists exactly the options --help
// lists, for the program and for each subcommand.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace {

const std::string kPage = std::string(KARANLIK_BUILD_DIR) + "/karanlik.6";

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using Names = std::set<std::string>;

// The long option names --help lists, an option a line.
Names HelpOptions(const std::string& help) {
    Names out;
    static const std::regex option(R"(^  (?:-\w,)?(--[\w-]+))");
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, option)) out.insert(m[1]);
    return out;
}

// The long option names of each section of the page: "" for the program's, then one for
// each subcommand.
std::map<std::string, Names> PageOptions(const std::string& page) {
    std::map<std::string, Names> out;
    std::string section, line, previous;
    static const std::regex longName(R"(--[\w-]+)");
    std::istringstream in(page);
    while (std::getline(in, line)) {
        if (line.rfind(".SH ", 0) == 0) section = line == ".SH OPTIONS" ? "" : "-";
        if (line.rfind(".SS ", 0) == 0 && section != "-play") section = line.substr(4);
        if (line.rfind(".SH PLAY", 0) == 0) section = "-play";
        std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        if (previous == ".TP" && plain.rfind("\\fB-", 0) == 0)
            for (std::sregex_iterator m(plain.begin(), plain.end(), longName), end; m != end; ++m)
                out[section].insert(m->str());
        previous = line;
    }
    return out;
}

// What a shell command printed, and whether it exited 0.
std::pair<bool, std::string> Shell(const std::string& cmd) {
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {false, ""};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    return {pclose(pipe) == 0, out};
}

TEST(ManPage, ManRendersItWithoutAWarning) {
    const auto [warned, warnings] = Shell("MANWIDTH=80 man -l '" + kPage + "' 2>&1 >/dev/null");
    EXPECT_TRUE(warned);
    EXPECT_EQ(warnings, "");
    const auto [shown, page] = Shell("MANWIDTH=80 man -l '" + kPage + "' 2>/dev/null");
    EXPECT_TRUE(shown);
    EXPECT_NE(page.find("KARANLIK(6)"), std::string::npos) << page;
    EXPECT_NE(page.find("PLAY-SCRIPT COMMANDS"), std::string::npos) << page;
}

TEST(ManPage, ListsTheOptionsHelpLists) {
    const auto page = PageOptions(Read(kPage));
    const auto help = test_support::RunKaranlik("--help");
    ASSERT_EQ(help.code, 0);
    EXPECT_EQ(page.count("") ? page.at("") : Names{}, HelpOptions(help.out));
    // Each subcommand --help names under "Subcommands:".
    std::istringstream in(help.out.substr(help.out.find("Subcommands:")));
    std::string line;
    std::getline(in, line);
    int subcommands = 0;
    while (std::getline(in, line) && line.size() > 2 && line[2] != ' ') {
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        const auto sub = test_support::RunKaranlik(name + " --help");
        ASSERT_EQ(sub.code, 0) << name;
        EXPECT_EQ(page.count(name) ? page.at(name) : Names{}, HelpOptions(sub.out)) << name;
        ++subcommands;
    }
    EXPECT_GE(subcommands, 5);
}

}  // namespace
