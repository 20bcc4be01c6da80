#pragma once
// linkloop-tool is one executable with one file of subcommands per area (levels, boards,
// simulation, settings, assets, ...). Each such file registers itself with a static
// ToolCommandRegistrar; main() attaches them all to the command line.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tool {

// Exit codes: 0 done, 1 a check found faults, 2 bad input (arguments or files).
struct ToolContext {
    int exitCode = 0;
};

using AttachCommands = std::function<void(CLI::App& root, ToolContext& context)>;

std::vector<AttachCommands>& CommandTable();

struct ToolCommandRegistrar {
    explicit ToolCommandRegistrar(AttachCommands attach) { CommandTable().push_back(std::move(attach)); }
};

}  // namespace tool
