// linkloop-tool levels check | dump: the designers' view of the level catalogue.
//   levels check [--file F]  every rule of the catalogue; one line per fault, exit 1 when any
//   levels dump [--file F]   the catalogue as JSON, one object per level with every list spelled out
// Without --file both work on the catalogue compiled into the game.

#include "src/board/level_catalogue.h"
#include "src/board/level_data.h"
#include "tools/tool_command.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The "levels" group is shared with the board's commands (levels show); whoever attaches first
// creates it.
CLI::App& LevelsGroup(CLI::App& root) {
    auto found = root.get_subcommands([](CLI::App* app) { return app->get_name() == "levels"; });
    if (!found.empty()) return *found.front();
    CLI::App* levels = root.add_subcommand("levels", "The level catalogue: check, dump, show");
    levels->require_subcommand(1);
    return *levels;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return text.str();
}

struct Options {
    std::string file;
};

void Check(const Options& options, tool::ToolContext& context) {
    std::vector<std::string> faults;
    std::size_t levels = 0;
    if (options.file.empty()) {
        faults = board::BuiltInCatalogueFaults();
        levels = board::BuiltInCatalogue().size();
    } else {
        const auto text = ReadFile(options.file);
        if (!text) {
            std::fprintf(stderr, "levels check: %s: cannot be read\n", options.file.c_str());
            context.exitCode = 2;
            return;
        }
        faults = board::CheckCatalogueText(*text, options.file);
        const board::CatalogueLoad load = board::ParseCatalogue(*text, options.file);
        levels = load.levels.size();
        if (!load.readable) {
            // Not a catalogue at all (not JSON, or JSON that is not a list): nothing was checked.
            for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
            context.exitCode = 2;
            return;
        }
    }
    for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "levels check: %zu faults\n", faults.size());  // stdout keeps one line per fault
        context.exitCode = 1;
        return;
    }
    std::printf("levels check: %zu levels, no faults\n", levels);
}

void Dump(const Options& options, tool::ToolContext& context) {
    if (options.file.empty()) {
        std::fputs(board::DumpCatalogue(board::BuiltInCatalogue()).c_str(), stdout);
        return;
    }
    const auto text = ReadFile(options.file);
    if (!text) {
        std::fprintf(stderr, "levels dump: %s: cannot be read\n", options.file.c_str());
        context.exitCode = 2;
        return;
    }
    const board::CatalogueLoad load = board::ParseCatalogue(*text, options.file);
    if (!load.faults.empty()) {
        // Dumping half a file would look like a complete catalogue; refuse instead.
        for (const std::string& fault : load.faults) std::fprintf(stderr, "%s\n", fault.c_str());
        context.exitCode = 2;
        return;
    }
    std::fputs(board::DumpCatalogue(load.levels).c_str(), stdout);
}

tool::ToolCommandRegistrar registrar([](CLI::App& root, tool::ToolContext& context) {
    CLI::App& levels = LevelsGroup(root);
    auto checkOptions = std::make_shared<Options>();
    CLI::App* check = levels.add_subcommand("check", "Check the catalogue against every level rule");
    check->add_option("--file", checkOptions->file, "A level data file instead of the built-in catalogue");
    check->callback([checkOptions, &context] { Check(*checkOptions, context); });

    auto dumpOptions = std::make_shared<Options>();
    CLI::App* dump = levels.add_subcommand("dump", "Print the catalogue as JSON, one object per level");
    dump->add_option("--file", dumpOptions->file, "A level data file instead of the built-in catalogue");
    dump->callback([dumpOptions, &context] { Dump(*dumpOptions, context); });
});

}  // namespace
