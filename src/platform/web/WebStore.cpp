#include "platform/web/WebStore.h"

#include <emscripten.h>

#include <string>
#include <utility>

namespace web {
namespace {

// The page's script (page/pre.js) copies the folder, one copy at a time.
void WebStoreSave() {
  EM_ASM({
    if (Module['lighterSaveSettings']) Module['lighterSaveSettings']();
  });
}

class BrowserSavedStore : public engine::SettingsStore {
 public:
  explicit BrowserSavedStore(std::unique_ptr<engine::SettingsStore> inner) : inner_(std::move(inner)) {}

  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return inner_->GetInt(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue) const override {
    return inner_->GetFloat(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_->GetString(key, defaultValue);
  }
  bool SetInt(std::string_view key, int value) override { return Saved(inner_->SetInt(key, value)); }
  bool SetFloat(std::string_view key, float value) override { return Saved(inner_->SetFloat(key, value)); }
  bool SetString(std::string_view key, std::string_view value) override { return Saved(inner_->SetString(key, value)); }
  bool DeleteKey(std::string_view key) override { return Saved(inner_->DeleteKey(key)); }
  bool DeleteAll() override { return Saved(inner_->DeleteAll()); }

 private:
  // Even a failed write may have moved files (a damaged one set aside): copied either way.
  static bool Saved(bool answer) {
    WebStoreSave();
    return answer;
  }
  std::unique_ptr<engine::SettingsStore> inner_;
};

}  // namespace

std::unique_ptr<engine::SettingsStore> SavedToBrowser(std::unique_ptr<engine::SettingsStore> store) {
  WebStoreSave();  // a store just made (or a damaged file set aside) is kept too
  return std::make_unique<BrowserSavedStore>(std::move(store));
}

}  // namespace web
