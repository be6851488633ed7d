// The command table is put together from the command groups' files: no two rows may claim the
// same words, and each row must be the one the parser picks for a line written as its syntax
// shows, with and without its optional arguments.
#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "app/script.h"

namespace {

using karanlik::ArgSpec;
using karanlik::CommandSpec;

std::string WordsOf(const CommandSpec& spec) {
    std::string out;
    for (const auto& w : spec.words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// A valid word for each kind of argument.
std::string SampleArgument(const ArgSpec& a) {
    using K = ArgSpec::Kind;
    switch (a.kind) {
        case K::Selector:
            return "/A";
        case K::Choice:
            return a.choices.front();
        case K::Quoted:
            return "\"t\"";
        case K::Member:
            return "T.f";
        case K::Tolerance:
        case K::PlusMinus:
            return "± 1";
        case K::Clock:
            return "2024-01-02 03:04:05";
        case K::Each:
            return "/A: wait 1";
        case K::Word:
            return "w";
        default:
            return "1";
    }
}

std::string SampleLine(const CommandSpec& spec, bool withOptional) {
    std::string line = WordsOf(spec);
    for (const ArgSpec& a : spec.args) {
        if (a.optional && !withOptional) continue;
        if (a.kind == ArgSpec::Kind::Tolerance && !withOptional) continue;
        line += " " + (a.keyword.empty() ? "" : a.keyword + " ") + SampleArgument(a);
    }
    return line;
}

TEST(CommandTable, NoTwoRowsShareTheirWords) {
    std::set<std::string> seen;
    for (const CommandSpec& spec : karanlik::ScriptCommands())
        EXPECT_TRUE(seen.insert(WordsOf(spec)).second) << "twice in the table: " << WordsOf(spec);
}

TEST(CommandTable, ALineWrittenAsARowsSyntaxParsesToThatRow) {
    for (const CommandSpec& spec : karanlik::ScriptCommands())
        for (const bool withOptional : {false, true}) {
            const std::string line = SampleLine(spec, withOptional);
            const auto parsed = karanlik::ParseScript("t.play", line + "\n");
            if (const auto* err = std::get_if<karanlik::SyntaxError>(&parsed)) {
                ADD_FAILURE() << line << ": " << err->message;
                continue;
            }
            const auto& commands = std::get<karanlik::Script>(parsed).commands;
            ASSERT_EQ(commands.size(), 1u) << line;
            EXPECT_EQ(commands[0].command, &spec) << line;
        }
}

}  // namespace
