/*
 * Turns the CLI11 definitions of the command line and the play-script command table into one roff
 * page held in a string. ManPage writes the sections in order to a single stream, calling Options
 * for the main app and again for each subcommand, and ScriptCommandsSection for the table. Text
 * taken from those definitions goes through Roff, while the macros and font changes around it are
 * written raw.
 */
#include "app/man_page.h"

#include <sstream>

#include "app/script_commands.h"

namespace karanlik {
namespace {

// Text safe in roff: a backslash doubled, a leading dot or quote kept from being a request.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The zero-width \& hides the first character from roff's test for a request, so ".play"
    // becomes "\&.play" and still prints as ".play".
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// "--frames N" as the option is written, with its kind of value when it takes one.
std::string OptionSyntax(const CLI::Option& o) {
    std::string names;
    for (const std::string& s : o.get_snames()) names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : o.get_lnames()) names += (names.empty() ? "--" : ", --") + l;
    if (names.empty()) names = o.get_name();
    // Escaped before the font codes go on, since Roff over the finished string would also turn the
    // backslash of \fB into \e. The names "-h, --help" become "\fB\-h, \-\-help\fR".
    std::string out = "\\fB" + Roff(names) + "\\fR";
    // A flag has type size 0 and so shows no value.
    if (o.get_type_size() != 0 && !o.get_type_name().empty())
        out += " \\fI" + Roff(o.get_type_name()) + "\\fR";
    return out;
}

void Options(std::ostringstream& out, const CLI::App& app) {
    for (const CLI::Option* o : app.get_options()) {
        if (o->get_group().empty() || !o->nonpositional()) continue;  // hidden, or positional
        out << ".TP\n" << OptionSyntax(*o) << "\n" << Roff(o->get_description()) << "\n";
    }
}

void ScriptCommandsSection(std::ostringstream& out) {
    out << ".SH PLAY-SCRIPT COMMANDS\n"
        << "A play script (\\fBkaranlik run\\fR) is a command a line; # starts a comment.\n";
    std::string group;
    for (const CommandSpec& c : ScriptCommands()) {
        // A heading starts whenever the group differs from the one before, so commands of one
        // group must stand together in the table or their heading is printed twice.
        if (c.group != group) {
            group = c.group;
            out << ".SS " << Roff(group) << "\n";
        }
        out << ".TP\n\\fB" << Roff(c.Syntax()) << "\\fR\n" << Roff(c.doc) << "\n";
    }
}

}  // namespace

std::string ManPage(const CLI::App& cli) {
    std::ostringstream out;
    out << ".TH KARANLIK 6 \"\" \"karanlik " << KARANLIK_VERSION << "\" \"Games\"\n"
        << ".SH NAME\nkaranlik \\- " << Roff(cli.get_description()) << "\n"
        << ".SH SYNOPSIS\n\\fBkaranlik\\fR [\\fIOPTIONS\\fR] [\\fISUBCOMMAND\\fR "
           "[\\fIARGUMENTS\\fR]]\n"
        << ".SH DESCRIPTION\nWithout a subcommand the game plays: in a window where a display "
           "answers, else headless (the demo run, told on standard output).\n"
        << ".SH OPTIONS\n";
    Options(out, cli);
    out << ".SH SUBCOMMANDS\n";
    // The filter accepts every subcommand; get_subcommands without one would give just those
    // parsed on the current command line.
    for (const CLI::App* sub : cli.get_subcommands([](const CLI::App*) { return true; })) {
        out << ".SS " << Roff(sub->get_name()) << "\n" << Roff(sub->get_description()) << "\n";
        for (const CLI::Option* o : sub->get_options())
            if (!o->nonpositional())
                out << ".TP\n\\fI" << Roff(o->get_name()) << "\\fR\n"
                    << Roff(o->get_description()) << "\n";
        Options(out, *sub);
    }
    ScriptCommandsSection(out);
    // Fixed text, not derived from cli: a change to RunTally::ExitStatus has to be made here by
    // hand.
    out << ".SH EXIT STATUS\n0 when all went well; 1 when a check, a play script or the game "
           "failed; 2 for a usage error, told in one line on standard error.\n";
    return out.str();
}

}  // namespace karanlik
