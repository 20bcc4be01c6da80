/*
 * Holds the level pack being played, if any, for the whole process. Loading, setting or clearing
 * it changes what LevelNumberKey and LevelAfter answer from then on, while PackLevel works on the
 * pack it is handed.
 */
#include "src/app/played_pack.h"

#include "src/app/settings_keys.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace linkloop {
namespace {

std::optional<board::LevelPack>& Played() {
    static std::optional<board::LevelPack> pack;
    return pack;
}

EditorStart g_editorStart = nullptr;

}  // namespace

void SetEditorStarter(EditorStart start) {
    g_editorStart = start;
}

EditorStart EditorStarter() {
    return g_editorStart;
}

bool LoadPlayedPack(const std::string& path, std::string& faults) {
    faults.clear();
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened stops here; an empty one passes and is left to ReadLevelPack.
    if (!file) {
        faults = path + ": cannot be read";
        return false;
    }
    const board::PackLoad load = board::ReadLevelPack(text.str(), path);
    if (!load.Ok()) {
        for (const std::string& fault : load.faults) faults += (faults.empty() ? "" : "\n") + fault;
        if (faults.empty()) faults = path + ": not a level pack";
        return false;
    }
    Played() = load.pack;
    return true;
}

void SetPlayedPack(const board::LevelPack& pack) {
    Played() = pack;
}

void ClearPlayedPack() {
    Played().reset();
}

const board::LevelPack* PlayedPack() {
    // Points into the stored pack, so it must not be used after ClearPlayedPack.
    return Played() ? &*Played() : nullptr;
}

std::string LevelNumberKey() {
    const board::LevelPack* pack = PlayedPack();
    return pack ? keys::PackLevelNumber(pack->id) : std::string(keys::LevelNumber);
}

// The pack needs at least one level, since the count is the divisor. With 10 levels, number 10
// gives index 9 and number 11 gives index 0.
const board::LevelRecord& PackLevel(const board::LevelPack& pack, int levelNumber) {
    const int count = static_cast<int>(pack.levels.size());
    const int index = levelNumber < 1 ? 0 : (levelNumber - 1) % count;
    return pack.levels[static_cast<std::size_t>(index)];
}

int LevelAfter(int levelNumber) {
    const board::LevelPack* pack = PlayedPack();
    if (pack && levelNumber >= static_cast<int>(pack->levels.size())) return 1;
    return levelNumber + 1;
}

}  // namespace linkloop
