// linkloop-tool: the designer's and developer's tool. Subcommands live in tools/*_commands.cpp.
#include "tools/tool_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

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
        app.exit(e);
        return 2;
    }
    // Output that did not arrive (a full disk, a closed pipe) is a failure, not a quiet success.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::cout.fail()) {
        const int error = errno;
        std::fprintf(stderr, "linkloop-tool: the output could not be written: %s\n",
                     error ? std::strerror(error) : "write error");
        return context.exitCode == 0 ? 1 : context.exitCode;
    }
    return context.exitCode;
}
