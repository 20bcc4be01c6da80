#pragma once
// The saves of the page: the settings store's SQLite file in a folder that the page keeps in the
// browser's IndexedDB. The page loads that folder before the game starts; every flush of the store
// writes it back. A browser that cannot keep it (storage blocked, a private window that refuses)
// gets one clear line in the console, and the game plays on with settings that last for the visit.

namespace web {

inline constexpr const char* kAssetFolder = "/assets";
inline constexpr const char* kSaveFolder = "/saves";

void OpenSavesInBrowser();

}  // namespace web
