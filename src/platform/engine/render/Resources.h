// Resources by path: "sound/click", "sprites/lid", "config/ads.json". Looked up, case-
// sensitively, in each root folder in turn (the assets folder, then generated assets).
// Sprites are decoded through the ImageDecoder the host sets, once per path and size.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/ImageDecoder.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class World;

// One per world (a world service) over the world's asset roots and image decoder; tests may
// also make their own.
class Resources {
 public:
  Resources() = default;
  explicit Resources(World& world);
  static Resources& Of(World& world);
  explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // The first existing file for `path`, tried as given and then with each extension
  // (".png", ".svg"...); paths that climb out of a root ("..") are refused.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               const std::vector<std::string>& extensions = {}) const;
  // The whole file as text; logs an error naming the path when it is missing or unreadable.
  std::optional<std::string> LoadText(std::string_view path) const;

  // Shared with the host; sprites already loaded stay as they are.
  void SetImageDecoder(std::shared_ptr<ImageDecoder> decoder) { decoder_ = std::move(decoder); }
  // The sprite at `path` + ".png", else + ".svg", decoded at `size` ((0, 0) keeps the file's
  // own). Cached: the same path and size answer the same sprite. Never null: a missing,
  // refused or undecodable file logs an error naming the path and answers a magenta
  // placeholder.
  // Decodes the sprites that are not cached yet on several threads at once, so that the
  // LoadSprite calls that follow find them ready; failures are left for LoadSprite to report.
  void Preload(const std::vector<std::pair<std::string, Vec2Int>>& sprites);
  std::shared_ptr<Sprite> LoadSprite(std::string_view path, Vec2Int size = {});

  // Pixels per canvas unit for sprites asked for at a size: a window smaller than the canvas
  // decodes them at the size they are shown, not the canvas's, which takes a quarter of the
  // memory at half the canvas and leaves the renderer nothing to resample. Sprites keep their
  // shape (everything that draws them reads ratios); those at the file's own size, the nine-
  // sliced ones among them, are not scaled. Clamped to (0, 1]; set before the scene loads.
  void SetRasterScale(float scale);
  float RasterScale() const { return rasterScale_; }
  // `size` as it is decoded, and the texels per unit that gives.
  Vec2Int Decoded(Vec2Int size) const;
  float PixelsPerUnit(Vec2Int size) const;

 private:
  // False for paths that could leave a root: absolute ones and any with "..".
  static bool StaysInside(const std::filesystem::path& rel);

  std::vector<std::filesystem::path> roots_;
  std::shared_ptr<ImageDecoder> decoder_;
  // Keyed by the size asked for.
  std::map<std::pair<std::string, std::pair<int, int>>, std::shared_ptr<Sprite>> sprites_;
  float rasterScale_ = 1;
};

}  // namespace engine
