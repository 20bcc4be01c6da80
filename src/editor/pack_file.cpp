/*
 * Turns a path into an editable pack and writes a pack back so that the path holds either the old
 * file or the complete new one. Opening gives a missing file a default pack named after the path;
 * otherwise the text goes to the level reader and its faults come back with the pack. Saving goes
 * through a temporary file whose steps must keep their order: write, flush, close, rename, then
 * flush the folder.
 */
#include "src/editor/pack_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor {
namespace {

namespace fs = std::filesystem;

// A pack named after its file: "My Levels.json" is id "My-Levels", name "My Levels".
void NameAfterFile(const std::string& path, board::LevelPack& pack) {
    std::string stem = fs::path(path).stem().string();
    if (stem.empty()) stem = "pack";
    pack.name = stem.substr(0, 60);
    std::string id;
    for (char c : stem) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        // Works byte by byte, so a two-byte UTF-8 letter gives two dashes.
        id += plain ? c : '-';
        if (id.size() == 40) break;
    }
    pack.id = id;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so each pass goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

OpenedPack OpenPackFile(const std::string& path) {
    OpenedPack opened;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        opened.opened = opened.isNew = true;
        NameAfterFile(path, opened.pack);
        return opened;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        opened.faults.push_back(path + ": cannot be read");
        return opened;
    }
    board::PackLoad load = board::ReadLevelPack(text.str(), path);
    // Taken before the readable check, so a pack that cannot be opened still says why.
    opened.faults = std::move(load.faults);
    if (!load.readable) return opened;
    opened.opened = true;
    opened.keepsUnreadLevels = load.unreadEntries > 0;
    opened.pack = std::move(load.pack);
    if (opened.pack.format < 1 || opened.pack.format > board::kPackFormat)
        opened.pack.format = board::kPackFormat;
    return opened;
}

bool SavePackFile(const board::LevelPack& pack, const std::string& path, std::string& error) {
    const std::string text = board::WriteLevelPack(pack);
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Kept in the target's own folder because rename cannot cross file systems; with process id
    // 812, packs/a.json goes through packs/.a.json.saving-812.
    const std::string temp =
        (folder / ("." + target.filename().string() + ".saving-" + std::to_string(getpid()))).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(writeErrno);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace editor
