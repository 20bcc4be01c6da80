#pragma once
// The one way the game reads its asset files (pictures, sounds, particle files, the font):
// through SDL_RWops, which on a phone also reads the files packed inside the application.
//
// The folder is found once at start (FindAssetFolder) and set for the run (SetAssetFolder). A
// name is taken inside that folder; an absolute name is used as it is (tests, tools).

#include <filesystem>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine {

// The folder of this run's assets, in this order: `option` (--assets DIR) when given; else the
// environment setting LINKLOOP_ASSETS; else ../share/linkloop/assets beside the binary that holds
// the game (the executable, or the game's library when a host loaded it), as installed (from the
// library's private folder PREFIX/lib/games/linkloop: PREFIX/share/linkloop/assets); else
// assets/ beside that binary, as in a build tree. A folder named by the option or the environment
// is taken even when it is missing (the missing files then say so). When no folder is found, one
// line names every place tried, and the answer is the last of them. On a phone the answer is ""
// unless told otherwise: names then open inside the application's package.
std::string FindAssetFolder(const std::string& option);

// The folders FindAssetFolder tries beside a binary in `binaryFolder`, first to last.
std::vector<std::filesystem::path> AssetFoldersBeside(const std::filesystem::path& binaryFolder);

// Where asset names are looked up. Empty: names are used as they are.
void SetAssetFolder(const std::string& folder);
const std::string& AssetFolder();
// `name` as a path: absolute names are kept, others are taken inside the asset folder.
std::string AssetPath(const std::string& name);

// Opens an asset for reading. When it cannot be opened: nullptr, and one log line naming the
// kind of file (`what`: "picture", "sound", ...) and the path tried. The caller closes it (or
// hands it to an SDL loader that does).
SDL_RWops* OpenAsset(const std::string& name, const char* what);
// The whole file; false (logged as by OpenAsset) when it cannot be read.
bool ReadAsset(const std::string& name, const char* what, std::string& bytes);

}  // namespace engine
