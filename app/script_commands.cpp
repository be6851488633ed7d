/*
 * Builds the play-script command table on first use and words the parser's messages about an
 * unfinished command.
 */
#include "app/script_commands.h"

#include <map>

namespace karanlik {

const std::vector<CommandSpec>& ScriptCommands() {
    // Built once and constant afterwards, so a parsed command can keep a pointer to its row.
    static const std::vector<CommandSpec> commands = [] {
        std::vector<CommandSpec> table;
        for (auto add : {AddSetupCommands, AddInputCommands, AddInspectCommands, AddCheckCommands,
                         AddViewCheckCommands})
            add(table);
        return table;
    }();
    return commands;
}

std::string CommandChoiceName(const std::vector<std::string>& words) {
    static const std::map<std::vector<std::string>, std::string> names = {
        {{"expect"}, "the kind of check"},
        {{"expect", "no"}, "what must not have happened"},
        {{"pref"}, "pref action"},
        {{"ad"}, "how the ad ends"},
    };
    auto it = names.find(words);
    // The fallback still reads well after "missing" or "for".
    return it == names.end() ? "the rest of the command" : it->second;
}

}  // namespace karanlik
