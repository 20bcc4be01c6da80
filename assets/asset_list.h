#pragma once
// Reads assets/names.txt (shipped in the asset folder as asset_names.txt): the list of every file
// the game loads, with the size each picture is drawn at. Header-only so that the tool, the tests
// and the game can read it without linking anything.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace assets {

enum class AssetKind { Picture, Music, Effect, Particles, Font, Text };

struct AssetEntry {
    AssetKind kind = AssetKind::Picture;
    std::string name;
    int width = 0;   // pictures only
    int height = 0;  // pictures only
};

// Every entry of the list at `path`, in file order. On a missing file or a malformed line returns
// what it could read and describes each fault in `error` (one line per fault).
inline std::vector<AssetEntry> ReadAssetList(const std::string& path, std::string* error) {
    std::vector<AssetEntry> entries;
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return entries;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word) || word[0] == '#') continue;
        AssetEntry entry;
        bool ok = true;
        if (word == "png") {
            entry.kind = AssetKind::Picture;
            ok = static_cast<bool>(fields >> entry.width >> entry.height) && entry.width > 0 &&
                 entry.height > 0;
        } else if (word == "mp3") {
            std::string use;
            ok = static_cast<bool>(fields >> use) && (use == "music" || use == "effect");
            entry.kind = use == "music" ? AssetKind::Music : AssetKind::Effect;
        } else if (word == "plist") {
            entry.kind = AssetKind::Particles;
        } else if (word == "font") {
            entry.kind = AssetKind::Font;
        } else if (word == "text") {
            entry.kind = AssetKind::Text;
        } else {
            ok = false;
        }
        if (ok) ok = static_cast<bool>(std::getline(fields >> std::ws, entry.name)) && !entry.name.empty();
        if (!ok) {
            if (error) *error += path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"\n";
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace assets
