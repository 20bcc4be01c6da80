#include "engine/asset_reader.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string& Folder() {
    static auto* folder = new std::string();
    return *folder;
}

// The folder of the file that holds this code: the executable when the game is linked in, the
// game's library when a host loaded it. Empty when the system cannot say.
fs::path BinaryFolder() {
    std::error_code ec;
    Dl_info info{};
#ifdef __GLIBC__
    // For the executable itself the loader reports the name it was started by (argv[0]), which
    // need not be a path at all when it was found on PATH; the kernel knows the real file.
    link_map* map = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&FindAssetFolder), &info, reinterpret_cast<void**>(&map),
                RTLD_DL_LINKMAP) != 0 &&
        map && map->l_name && map->l_name[0] == '\0') {
        const fs::path self = fs::canonical("/proc/self/exe", ec);
        return ec ? fs::path() : self.parent_path();
    }
#endif
    if (dladdr(reinterpret_cast<void*>(&FindAssetFolder), &info) == 0 || !info.dli_fname) return {};
    const fs::path file = fs::canonical(info.dli_fname, ec);
    if (ec) return {};
    return file.parent_path();
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

std::vector<fs::path> AssetFoldersBeside(const fs::path& binaryFolder) {
    const fs::path installed = fs::path("share") / "linkloop" / "assets";
    std::vector<fs::path> folders;
    // The game's library installed in its private folder, PREFIX/lib/games/linkloop.
    const fs::path games = binaryFolder.parent_path();
    if (binaryFolder.filename() == "linkloop" && games.filename() == "games" &&
        games.parent_path().filename() == "lib") {
        folders.push_back(games.parent_path().parent_path() / installed);
    }
    folders.push_back(binaryFolder.parent_path() / installed);
    folders.push_back(binaryFolder / "assets");
    return folders;
}

std::string FindAssetFolder(const std::string& option) {
    if (!option.empty()) {
        if (!IsFolder(option)) Log("engine: asset folder %s (from --assets) is missing", option.c_str());
        return option;
    }
    if (const char* env = std::getenv("LINKLOOP_ASSETS"); env && env[0] != '\0') {
        if (!IsFolder(env)) Log("engine: asset folder %s (from LINKLOOP_ASSETS) is missing", env);
        return env;
    }
#ifdef __ANDROID__
    // The assets travel inside the application's package, where names open as they are.
    return {};
#else
    const fs::path binary = BinaryFolder();
    std::vector<fs::path> tried;
    if (!binary.empty()) {
        for (const fs::path& candidate : AssetFoldersBeside(binary)) {
            if (IsFolder(candidate)) return candidate.string();
            tried.push_back(candidate);
        }
    }
    std::string places;
    for (const fs::path& path : tried) places += (places.empty() ? "" : ", ") + path.string();
    Log("engine: no asset folder found (tried %s); give one with --assets DIR or LINKLOOP_ASSETS",
        places.empty() ? "nothing: the game's own folder is unknown" : places.c_str());
    return tried.empty() ? std::string() : tried.back().string();
#endif
}

void SetAssetFolder(const std::string& folder) {
    Folder() = folder;
}

const std::string& AssetFolder() {
    return Folder();
}

std::string AssetPath(const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    if (Folder().empty()) return name;
    return Folder() + "/" + name;
}

SDL_RWops* OpenAsset(const std::string& name, const char* what) {
    if (name.empty()) {
        Log("engine: cannot read %s: no file name", what);
        return nullptr;
    }
    const std::string path = AssetPath(name);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) Log("engine: cannot read %s %s: %s", what, path.c_str(), SDL_GetError());
    return file;
}

bool ReadAsset(const std::string& name, const char* what, std::string& bytes) {
    SDL_RWops* file = OpenAsset(name, what);
    if (!file) return false;
    bytes.clear();
    char buffer[16384];
    size_t n = 0;
    while ((n = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) bytes.append(buffer, n);
    SDL_RWclose(file);
    return true;
}

}  // namespace engine
