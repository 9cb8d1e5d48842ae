// Fuzzes the opening of the settings file: arbitrary bytes as settings.db in a scratch data
// folder, opened as the app opens it, then a few keys read and written. A damaged file must be
// set aside unchanged, and what is written must read back. Leans on engine::OpenSettingsStore.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& DataDir() {
  static const fs::path dir = fuzz::ScratchDir() / "data";
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(DataDir(), ec);
  fs::create_directories(DataDir());
  fuzz::WriteFile(DataDir() / "settings.db", bytes);
  {
    // No other process shares the file: a short timeout keeps a locked-looking file quick.
    const auto store = engine::OpenSettingsStore(DataDir(), 10);
    fuzz::Check(store != nullptr, "a store is always given");
    // Keys the app itself reads, of each type, from whatever the file held.
    (void)store->GetInt("sound", 1);
    (void)store->GetFloat("gallery.slider", 0.5f);
    (void)store->GetString("language");
    (void)store->HasKey("coins");

    store->SetInt("coins", 42);
    store->SetFloat("gallery.slider", 0.25f);
    store->SetString("language", "ru");
    fuzz::Check(store->GetInt("coins") == 42, "an int written reads back");
    fuzz::Check(store->GetFloat("gallery.slider") == 0.25f, "a float written reads back");
    fuzz::Check(store->GetString("language") == "ru", "a string written reads back");
    store->DeleteKey("coins");
    fuzz::Check(!store->HasKey("coins"), "a deleted key is gone");
  }
  // Whatever was set aside is the file as it was found.
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("settings.db.corrupt-")) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    fuzz::Check(fuzz::ReadFile(entry.path()) == bytes, "a damaged file is set aside unchanged");
  }
  return 0;
}
