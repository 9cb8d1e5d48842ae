// A decoder wrapper that keeps each raster on disk, so a later run reads pixels instead of
// rasterising vector art again. Leans on any ImageDecoder for the real decoding.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/engine/render/ImageDecoder.h"

namespace engine {

// The user's cache folder for the app: $XDG_CACHE_HOME/lighter, else ~/.cache/lighter.
std::filesystem::path DefaultCacheDir();

// Answers textures in the form the renderer draws from (see PixelForm), so none is converted
// at start-up. An entry is keyed by a hash of the art file's bytes and the
// size asked for, so changed art or another size never reads a stale raster; a damaged entry
// is logged once, ignored and rewritten. Entries are written whole (a temporary file renamed
// into place) and the least recently used go once the folder passes its size cap. A folder
// that cannot be written is logged once and the decoder goes on without it.
// Safe to call from several threads at once.
class CachingImageDecoder : public ImageDecoder {
 public:
  static constexpr std::uintmax_t kDefaultSizeCap = 64u << 20;
  // Premultiplied words for the CPU compositor; straight RGBA bytes for a GPU upload, which
  // filters them as they are (dividing premultiplied texels back out would shift its colours).
  enum class PixelForm { Premultiplied, Straight };

  // `inner` is shared; `folder` need not exist yet (it is made on the first write).
  CachingImageDecoder(std::shared_ptr<ImageDecoder> inner, std::filesystem::path folder,
                      std::uintmax_t sizeCap = kDefaultSizeCap, PixelForm form = PixelForm::Premultiplied);

  std::shared_ptr<Texture> Decode(const std::filesystem::path& file, Vec2Int size) override;

  // What the calls so far found: entries read, rasters decoded afresh, entries refused.
  struct Counts {
    int hits = 0;
    int misses = 0;
    int damaged = 0;
  };
  Counts Stats() const { return {hits_.load(), misses_.load(), damaged_.load()}; }

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::shared_ptr<Texture> Read(const std::filesystem::path& entry, std::uint64_t contentHash, Vec2Int size);
  void Write(const std::filesystem::path& entry, const Texture& texture, std::uint64_t contentHash, Vec2Int size);
  // Drops the least recently used entries until the folder fits its cap.
  void Trim();
  void WarnOnce(const std::string& key, const std::string& message);
  void Shape(Texture& texture) const;
  const char* Magic() const;

  std::shared_ptr<ImageDecoder> inner_;
  std::filesystem::path folder_;
  std::uintmax_t sizeCap_;
  PixelForm form_;
  std::atomic<bool> writable_{true};
  std::atomic<int> hits_{0}, misses_{0}, damaged_{0};
  std::atomic<std::uint64_t> tempCounter_{0};
  std::mutex mutex_;  // guards warned_ and serialises Trim
  std::set<std::string> warned_;
};

}  // namespace engine
