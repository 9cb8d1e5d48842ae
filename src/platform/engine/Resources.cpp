// Path resolution and text loading for resources.
#include "platform/engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

// Finds a resource under the root folders and reads it whole. LoadText calls Resolve without
// extensions, so its path must name the file in full.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) const {
  const std::filesystem::path rel(path);
  if (rel.empty() || rel.is_absolute()) return std::nullopt;
  // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would stay
  // inside the root.
  for (const auto& part : rel)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  // An earlier root wins, even when it matches only with an extension and a later root has the
  // exact name.
  for (const auto& root : roots_) {
    const std::filesystem::path base = root / rel;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (const auto& ext : extensions) {
      std::filesystem::path withExt = base;
      // Appends to the name and replaces nothing, so "lid.v2" with ".png" becomes "lid.v2.png".
      withExt += ext;
      if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  const auto file = Resolve(path);
  if (!file) {
    Log::Error("resource not found: " + std::string(path));
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("resource not readable: " + file->string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
