#pragma once
// Opening a pack for editing and saving it. A file that does not exist opens as a new pack; one
// with faults opens with its faults (shown beside the levels and fields they concern); one whose
// levels could not all be read opens too, but is never saved over, so nothing in it is lost.
// Saving is atomic: the old file stays whole until the new one is complete on disk.

#include "src/board/level_pack.h"

#include <string>
#include <vector>

namespace editor {

struct OpenedPack {
    bool opened = false;             // false: nothing to edit (the file is not JSON, or unreadable)
    bool isNew = false;              // no file there yet
    bool keepsUnreadLevels = false;  // some entries could not be read: saving over the file is refused
    board::LevelPack pack;
    std::vector<std::string> faults;  // as `linkloop-tool levels check --file` prints them
};

OpenedPack OpenPackFile(const std::string& path);

// Writes `pack` to `path` through a temporary file beside it, flushed to disk, then renamed over
// the old file. False with the reason (the old file untouched) when it cannot.
bool SavePackFile(const board::LevelPack& pack, const std::string& path, std::string& error);

}  // namespace editor
