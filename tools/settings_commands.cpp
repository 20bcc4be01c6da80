// linkloop-tool settings: look into a player's save file without changing it. The file is only
// ever read (also in a read-only folder, or while the game runs): nothing is created or moved.
//   settings dump [--data-dir DIR]   the whole store as one JSON object, key -> value

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/settings_store.h"
#include "tools/tool_command.h"

namespace {

// The game's own rule: --data-dir, else $XDG_DATA_HOME/linkloop, else ~/.local/share/linkloop.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/linkloop";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/linkloop";
    return {};
}

nlohmann::json ToJson(const engine::SettingValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

int Dump(const std::string& dataDir) {
    const std::string folder = dataDir.empty() ? DefaultDataDir() : dataDir;
    if (folder.empty()) {
        std::fprintf(stderr, "settings dump: no data folder (HOME is not set); use --data-dir DIR\n");
        return 2;
    }
    const std::string path = folder + "/settings.db";
    std::string fault;
    auto store = engine::ReadSettingsFile(path, fault);
    if (!store) {
        std::fprintf(stderr, "settings dump: %s: %s\n", path.c_str(), fault.c_str());
        return 2;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : store->All()) out[key] = ToJson(value);
    // Keys and texts come from the save file: never let odd bytes stop the dump.
    std::puts(out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

tool::ToolCommandRegistrar reg([](CLI::App& root, tool::ToolContext& ctx) {
    auto* settings = root.add_subcommand("settings", "Read the game's saved settings");
    settings->require_subcommand(1);
    auto* dump = settings->add_subcommand("dump", "Print the save file as one JSON object of key to value");
    auto dataDir = std::make_shared<std::string>();
    dump->add_option("--data-dir", *dataDir, "The game's data folder (default: $XDG_DATA_HOME/linkloop)")
        ->check(CLI::Validator(
            [](const std::string& folder) {
                return folder.empty() ? std::string("expects a folder, not an empty name") : std::string();
            },
            "DIR"));
    dump->callback([dataDir, &ctx] { ctx.exitCode = Dump(*dataDir); });
});

}  // namespace
