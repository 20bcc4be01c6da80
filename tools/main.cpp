// linkloop-tool: the designer's and developer's tool. Subcommands live in tools/*_commands.cpp.
#include "tools/tool_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/manual_page.h"

namespace tool {
std::vector<AttachCommands>& CommandTable() {
    static std::vector<AttachCommands> table;
    return table;
}
}  // namespace tool

namespace {

// One subsection per command, with its arguments and options, walking the same command tree the
// program parses and prints with --help.
void AddCommandSections(const CLI::App& command, const std::string& path,
                        std::vector<engine::ManualSection>& out) {
    for (const CLI::App* sub : command.get_subcommands({})) {
        const std::string subPath = path + " " + sub->get_name();
        engine::ManualSection section;
        section.title = subPath;
        section.subsection = true;
        section.paragraphs.push_back(sub->get_description());
        for (const CLI::Option* option : sub->get_options()) {
            if (option->get_name() == "--help" || option->get_group().empty()) continue;
            std::string names = option->get_name(false, true);
            if (option->get_positional()) names = option->get_name(true, false);
            std::string value =
                option->get_type_size() > 0 && option->nonpositional() ? option->get_type_name() : "";
            std::string help = option->get_description();
            if (option->get_required()) help += " (required)";
            section.options.push_back({names, value, help});
        }
        out.push_back(section);
        AddCommandSections(*sub, subPath, out);
    }
}

std::string ManualPage(const CLI::App& app) {
    engine::ManualPage page;
    page.name = "linkloop-tool";
    page.section = "1";
    page.version = LINKLOOP_VERSION;
    page.summary = "levels, boards, path search, simulation, settings and assets of Linkloop";
    page.synopsis = "linkloop-tool COMMAND [SUBCOMMAND] [OPTION]...";
    engine::ManualSection description{"DESCRIPTION", {}, {}};
    description.paragraphs = {
        "The designer's and developer's tool of the linkloop(6) game: it checks and shows the level "
        "catalogue, grows and taps paths on boards, plays whole levels with a bot, reads and writes "
        "a save file, and makes contact sheets of the built assets and of screenshots.",
        "Every command takes -h or --help. Exit status: 0 done, 1 a check found faults, 2 bad input "
        "(arguments or files)."};
    engine::ManualSection options{"OPTIONS", {}, {}};
    options.options = {{"-h, --help", "", "show the commands, or a command's options"},
                       {"--version", "", "show the tool's version"}};
    engine::ManualSection commands{"COMMANDS", {}, {}};
    page.sections = {description, options, commands};
    AddCommandSections(app, "linkloop-tool", page.sections);
    return engine::WriteManualPage(page);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"linkloop-tool: levels, boards, path search, simulation, settings and assets"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("linkloop-tool ") + LINKLOOP_VERSION,
                         "show the tool's version");
    tool::ToolContext context;
    for (auto& attach : tool::CommandTable()) attach(app, context);
    // The build writes the installed manual page so; it is no command of the tool's.
    if (argc == 2 && std::strcmp(argv[1], "--manual-page") == 0) {
        std::fputs(ManualPage(app).c_str(), stdout);
        return 0;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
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
