// Path resolution, text loading and cached sprite decoding for resources.
#include "platform/engine/render/Resources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/core/Compat.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

namespace engine {

// Turns resource names into files, text and sprites. A name is checked, then searched for through
// the roots in order; text is read afresh on each call, while sprites go through the decoder into
// a map keyed by name and requested size. Preload fills that map ahead of time and LoadSprite
// looks there first, so the raster scale has to be set before either: cached entries are not
// decoded again when it changes.
Resources::Resources(World& world)
    : roots_(world.GetPlatform().assetRoots), decoder_(world.GetPlatform().imageDecoder) {}

Resources& Resources::Of(World& world) { return world.Service<Resources>(); }
namespace {

// Small and loud, so a missing sprite shows on screen without breaking the layout code.
std::shared_ptr<Sprite> Placeholder(std::string name) {
  return Sprite::FromTexture(Texture::Solid(4, 4, Color{1, 0, 1, 1}, "missing"), std::move(name));
}

}  // namespace

// An earlier root wins over a closer match in a later one: with ".png" among the extensions,
// `lid.png` in the first root is chosen before a bare `lid` in the second. Passing `ec` makes a
// filesystem error count as no match instead of throwing.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) const {
  const std::filesystem::path rel(path);
  if (!StaysInside(rel)) return std::nullopt;
  std::error_code ec;
  for (const auto& root : roots_) {
    const std::filesystem::path base = root / rel;
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (const auto& ext : extensions) {
      std::filesystem::path withExt = base;
      // Appends rather than replaces, so `lid.v2` becomes `lid.v2.png`.
      withExt += ext;
      if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
    }
  }
  return std::nullopt;
}

bool Resources::StaysInside(const std::filesystem::path& rel) {
  // On Windows `C:lid` has a root name yet is not absolute, and joining it to a root on another
  // drive would discard that root.
  if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return false;
  for (const auto& part : rel)
    if (part == "..") return false;
  return true;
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

void Resources::Preload(const std::vector<std::pair<std::string, Vec2Int>>& sprites) {
  if (!decoder_) return;
  struct Job {
    std::string name;
    Vec2Int size;
    std::filesystem::path file;
    std::shared_ptr<Texture> texture;
  };
  std::vector<Job> jobs;
  for (const auto& [name, size] : sprites) {
    if (sprites_.count({name, {size.x, size.y}}) || !StaysInside(std::filesystem::path(name))) continue;
    if (auto file = Resolve(name, {".png", ".svg"})) jobs.push_back({name, size, *file, nullptr});
  }
  // Biggest rasters first, so the last to finish is a small one and the threads end together.
  auto area = [](const Job& j) { return static_cast<long long>(j.size.x) * j.size.y; };
  std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return area(a) > area(b); });
  // The calling thread counts as one: 3 jobs with HardwareThreads() at 8 give 3, so two are
  // started. No jobs still gives 1, whose loop ends at once.
  const unsigned threads = std::max(1u, std::min<unsigned>(HardwareThreads(), static_cast<unsigned>(jobs.size())));
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each index is handed out once and `jobs` no longer changes size, so the threads write to
    // separate elements without a lock. The decoder has to bear concurrent calls.
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      try {
        jobs[i].texture = decoder_->Decode(jobs[i].file, Decoded(jobs[i].size));
      } catch (...) {
        // An exception leaving a thread's function would end the program.
        jobs[i].texture = nullptr;
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // Joining first makes the textures readable here and leaves `sprites_`, which has no lock, to
  // the calling thread alone.
  for (auto& t : pool) t.join();
  for (Job& job : jobs)
    if (job.texture) {
      auto sprite = Sprite::FromTexture(std::move(job.texture), job.name);
      sprite->pixelsPerUnit = PixelsPerUnit(job.size);
      sprites_.emplace(std::make_pair(job.name, std::make_pair(job.size.x, job.size.y)), std::move(sprite));
    }
}

void Resources::SetRasterScale(float scale) {
  // NaN, infinite, zero and negative scales all fall back to 1.
  rasterScale_ = std::isfinite(scale) && scale > 0 ? std::min(scale, 1.f) : 1.f;
}

// Uses the rounded width, not the scale itself: 101 units at 0.5 decode to 51 pixels, giving about
// 0.505.
float Resources::PixelsPerUnit(Vec2Int size) const {
  const Vec2Int decoded = Decoded(size);
  return size.x > 0 && decoded.x > 0 ? static_cast<float>(decoded.x) / static_cast<float>(size.x) : 1.f;
}

// A size with either side zero or less passes unscaled. At 0.25 a side of 1 rounds to 0 and is
// raised back to 1.
Vec2Int Resources::Decoded(Vec2Int size) const {
  if (size.x <= 0 || size.y <= 0 || rasterScale_ >= 1) return size;
  auto scaled = [&](int v) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(v) * rasterScale_))); };
  return {scaled(size.x), scaled(size.y)};
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path, Vec2Int size) {
  const std::string name(path);
  auto key = std::make_pair(name, std::make_pair(size.x, size.y));
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;

  // Failures are cached too, so a bad sprite logs once rather than every frame.
  auto placeholder = [&](const std::string& message) {
    Log::Error(message);
    auto sprite = Placeholder(name);
    // `key` can be moved from because each path through LoadSprite stores at most once and then
    // returns.
    sprites_.emplace(std::move(key), sprite);
    return sprite;
  };
  if (!StaysInside(std::filesystem::path(path)))
    return placeholder("sprite path refused (it leaves the resource folders): " + name);
  const auto file = Resolve(path, {".png", ".svg"});
  if (!file) return placeholder("sprite not found: " + name);
  if (!decoder_) {
    // Not cached: the host may set a decoder later.
    Log::Error("sprite not loaded, no image decoder is set: " + name);
    return Placeholder(name);
  }
  std::shared_ptr<Texture> texture;
  try {
    texture = decoder_->Decode(*file, Decoded(size));
  } catch (const std::exception&) {
    texture = nullptr;  // reported below like any failed decode
  }
  if (!texture) return placeholder("sprite could not be decoded: " + name + " (" + file->string() + ")");
  auto sprite = Sprite::FromTexture(std::move(texture), name);
  sprite->pixelsPerUnit = PixelsPerUnit(size);
  sprites_.emplace(std::move(key), sprite);
  return sprite;
}

}  // namespace engine
