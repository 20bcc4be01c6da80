// linkloop-tool: the designer's and developer's tool. Subcommands live in tools/*_commands.cpp.
#include "tools/tool_command.h"

#include <cstdio>

namespace tool {
// Gathers the subcommands' setup functions, attaches them to one parser and runs what the
// arguments select. The table is a function-local static, built on first use, so static
// initialisers can add to it in any order before main reads it.
std::vector<AttachCommands>& CommandTable() {
    static std::vector<AttachCommands> table;
    return table;
}
}  // namespace tool

int main(int argc, char** argv) {
    CLI::App app{"linkloop-tool: levels, boards, path search, simulation, settings and assets"};
    app.require_subcommand(1);
    tool::ToolContext context;
    for (auto& attach : tool::CommandTable()) attach(app, context);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Prints the parser's message; its own code is dropped so that bad arguments exit with 2.
        app.exit(e);
        return 2;
    }
    return context.exitCode;
}
