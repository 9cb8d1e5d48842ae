// The settings store in a browser: the SQLite file lives in /data, a folder the page reads back
// from IndexedDB before the app starts and copies there again after every write.
#pragma once

#include <memory>

#include "platform/engine/store/SettingsStore.h"

namespace web {

// Where the page mounts the folder kept in IndexedDB.
inline constexpr const char* kWebDataDir = "/data";

// `store`, each write (whatever it answered) followed by a copy of the folder to IndexedDB.
std::unique_ptr<engine::SettingsStore> SavedToBrowser(std::unique_ptr<engine::SettingsStore> store);

}  // namespace web
