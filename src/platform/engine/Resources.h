// Resources by path: "sound/click", "sprites/lid", "config/ads.json". Looked up, case-
// sensitively, in each root folder in turn (the assets folder, then generated assets).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  Resources() = default;
  explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // The first existing file for `path`, tried as given and then with each extension
  // (".png", ".svg"...); paths that climb out of a root ("..") are refused.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               const std::vector<std::string>& extensions = {}) const;
  // The whole file as text; logs an error naming the path when it is missing or unreadable.
  std::optional<std::string> LoadText(std::string_view path) const;

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
