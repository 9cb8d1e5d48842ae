// Raster cache entries: a 40-byte header (magic, content hash, size asked for, raster size,
// pixel checksum) followed by the texels in the form asked for: premultiplied words as the CPU
// compositor draws them, or the straight RGBA bytes a GPU upload takes.
#include "platform/engine/render/CachingImageDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Serves textures from a folder of raster files and falls back to the wrapped decoder when no
// usable entry exists. Decode hashes the art file's bytes, names the entry after that hash, the
// size and the pixel form, and tries Read; on a miss it runs the inner decoder, shapes the result
// and hands it to Write, which ends in Trim. Read and Write must agree on the header offsets and
// on Hash, since Read checks what Write laid down. The counters and writable_ are atomics shared
// by the calling threads, while mutex_ covers the warning set and the trimming.
constexpr char kPremultipliedMagic[8] = {'L', 'T', 'R', 'P', 'I', 'X', '0', '1'};
constexpr char kStraightMagic[8] = {'L', 'T', 'R', 'R', 'G', 'B', '0', '1'};
// Magic at byte 0, content hash at 8, four 32-bit sizes at 16 to 31 and the checksum at 32 add up
// to 40. Numbers are kept in the machine's own byte order.
constexpr std::size_t kHeaderSize = 40;
// Far beyond any sprite; a header claiming more is damage, not art.
constexpr int kMaxSide = 16384;

// 64-bit FNV-style mixing over four lanes of words: quick enough to check megabytes on every
// start.
std::uint64_t Hash(const void* data, std::size_t size) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t lane[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull, 0x2325cbf29ce48422ull};
  std::size_t i = 0;
  // Whole 32-byte blocks go through the lanes and the rest is mixed in byte by byte below: 70
  // bytes make two blocks and a tail of 6.
  for (; i + 32 <= size; i += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes + i, 32);
    for (int k = 0; k < 4; ++k) {
      lane[k] = (lane[k] ^ words[k]) * kPrime;
      lane[k] ^= lane[k] >> 29;
    }
  }
  std::uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * kPrime;
  for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
  return h ^ size;
}

// Zero-padded to 16 digits so that names have one width: 255 gives 00000000000000ff. The 17th char
// holds the terminator.
std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

void Put(unsigned char* at, const void* value, std::size_t size) { std::memcpy(at, value, size); }
// Copies the bytes out because `at` need not be aligned for T; T must be trivially copyable.
template <class T>
T Get(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Opens at the end so that tellg gives the size. An empty file yields an empty vector, not
// nullopt, which is kept for files that cannot be opened or read in full.
std::optional<std::vector<unsigned char>> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

}  // namespace

fs::path DefaultCacheDir() {
  // XDG asks that a relative value be ignored.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "lighter";
  // An unset or empty HOME leads to the temporary folder, where the user id in the name keeps
  // users of one machine apart.
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "lighter";
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec || tmp.empty()) tmp = "/tmp";
  return tmp / ("lighter-cache-" + std::to_string(::getuid()));
}

CachingImageDecoder::CachingImageDecoder(std::shared_ptr<ImageDecoder> inner, fs::path folder, std::uintmax_t sizeCap,
                                         PixelForm form)
    : inner_(std::move(inner)), folder_(std::move(folder)), sizeCap_(sizeCap), form_(form) {}

void CachingImageDecoder::Shape(Texture& texture) const {
  if (form_ == PixelForm::Premultiplied) texture.Premultiply();
}

// Both magics are 8 bytes without a terminator, so callers compare and copy by that length and not
// as C strings.
const char* CachingImageDecoder::Magic() const {
  return form_ == PixelForm::Premultiplied ? kPremultipliedMagic : kStraightMagic;
}

std::shared_ptr<Texture> CachingImageDecoder::Decode(const fs::path& file, Vec2Int size) {
  // The key needs the art's bytes, so even a hit reads the whole art file; only the rasterising is
  // spared.
  const auto art = ReadAll(file);
  if (!art) {
    ++misses_;
    auto texture = inner_ ? inner_->Decode(file, size) : nullptr;  // it reports what is wrong
    if (texture) Shape(*texture);
    return texture;
  }
  const std::uint64_t contentHash = Hash(art->data(), art->size());
  // The size is the one asked for, so a request for the file's own size is keyed as 0x0 and the
  // real raster size is found in the header. The form is part of the name, so both forms of one
  // art file can share the folder.
  const fs::path entry = folder_ / (Hex(contentHash) + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                    (form_ == PixelForm::Premultiplied ? "" : "-rgba") + ".px");
  // Null covers an absent entry and a refused one alike, so a damaged entry counts under both
  // damaged_ and misses_, and the Write below replaces it.
  if (auto texture = Read(entry, contentHash, size)) {
    ++hits_;
    // The entry does not store a name, so it is taken from the art file: flame.svg gives "flame".
    texture->name = file.stem().string();
    return texture;
  }
  ++misses_;
  auto texture = inner_ ? inner_->Decode(file, size) : nullptr;
  if (!texture) return nullptr;
  Shape(*texture);
  if (!texture->HasPixels()) return texture;  // no pixels to keep
  if (writable_) Write(entry, *texture, contentHash, size);
  return texture;
}

std::shared_ptr<Texture> CachingImageDecoder::Read(const fs::path& entry, std::uint64_t contentHash, Vec2Int size) {
  std::ifstream in(entry, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;  // not cached yet
  const std::streamoff fileSize = in.tellg();
  in.seekg(0);
  unsigned char header[kHeaderSize];
  // Each refusal is counted, but the entry's path as key limits the log to one line per entry.
  auto damaged = [&](const std::string& why) -> std::shared_ptr<Texture> {
    ++damaged_;
    WarnOnce(entry.string(), "sprite cache: entry " + entry.string() + " ignored (" + why + "); it is rebuilt");
    return nullptr;
  };
  if (fileSize < static_cast<std::streamoff>(kHeaderSize) || !in.read(reinterpret_cast<char*>(header), kHeaderSize))
    return damaged("shorter than its header");
  if (std::memcmp(header, Magic(), sizeof kPremultipliedMagic) != 0) return damaged("not a raster entry");
  const int width = Get<std::int32_t>(header + 24), height = Get<std::int32_t>(header + 28);
  if (Get<std::uint64_t>(header + 8) != contentHash || Get<std::int32_t>(header + 16) != size.x ||
      Get<std::int32_t>(header + 20) != size.y)
    return damaged("made for other art or another size");
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return damaged("impossible raster size");
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Checked before the pixel buffer is allocated, so a false size in the header costs no memory. A
  // 100x50 raster must come from a file of 40 + 5000 * 4 = 20040 bytes.
  if (static_cast<std::uintmax_t>(fileSize) != kHeaderSize + count * 4) return damaged("wrong length");
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  char* pixels = nullptr;
  if (form_ == PixelForm::Premultiplied) {
    texture->premultiplied.resize(count);
    pixels = reinterpret_cast<char*>(texture->premultiplied.data());
  } else {
    texture->rgba.resize(count * 4);
    pixels = reinterpret_cast<char*>(texture->rgba.data());
  }
  if (!in.read(pixels, static_cast<std::streamsize>(count * 4))) return damaged("unreadable");
  // Write sums the pixels after shaping, so the stored bytes are compared as they are, with no
  // conversion first.
  if (Hash(pixels, count * 4) != Get<std::uint64_t>(header + 32)) return damaged("pixels do not match their checksum");
  in.close();
  // Marks it recently used, for Trim; a day's precision is plenty and spares a write per start.
  std::error_code ec;
  // Trim goes by the modification time, as Write sets it or this touch renews it. A failure here
  // is ignored because the texture is already complete.
  const auto now = fs::file_time_type::clock::now();
  if (const auto used = fs::last_write_time(entry, ec); !ec && now - used > std::chrono::hours(24))
    fs::last_write_time(entry, now, ec);
  return texture;
}

// Expects a texture that Shape has already put into form_, with width * height texels of 4 bytes
// in the matching buffer.
void CachingImageDecoder::Write(const fs::path& entry, const Texture& texture, std::uint64_t contentHash,
                                Vec2Int size) {
  const std::size_t bytes = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
  const char* pixels = form_ == PixelForm::Premultiplied ? reinterpret_cast<const char*>(texture.premultiplied.data())
                                                         : reinterpret_cast<const char*>(texture.rgba.data());
  unsigned char header[kHeaderSize];
  const std::int32_t fields[4] = {size.x, size.y, texture.width, texture.height};
  const std::uint64_t pixelSum = Hash(pixels, bytes);
  Put(header, Magic(), sizeof kPremultipliedMagic);
  Put(header + 8, &contentHash, 8);
  Put(header + 16, fields, sizeof fields);
  Put(header + 32, &pixelSum, 8);

  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Unique per process and call, so writers of the same entry never share a half-written file.
  const fs::path temp = entry.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_);
  bool ok = !ec;
  if (ok) {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    ok = out && out.write(reinterpret_cast<const char*>(header), kHeaderSize) &&
         out.write(pixels, static_cast<std::streamsize>(bytes));
    // Buffered bytes may reach the disk only on close, so a full disk can show up as late as this;
    // the stream is tested again before the rename.
    out.close();
    ok = ok && !out.fail();
  }
  if (ok) {
    // The temporary file sits beside the entry, so the rename stays in one folder and swaps the
    // entry in one step: a reader opens either the old file or the whole new one.
    fs::rename(temp, entry, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    // Stays off for the life of this decoder, so later misses skip Write, while Read still serves
    // the entries already there.
    writable_ = false;
    WarnOnce("", "sprite cache: cannot write in " + folder_.string() +
                     "; sprites are rasterised afresh on every start until it can be written");
    return;
  }
  Trim();
}

// Holds mutex_ throughout. WarnOnce locks the same non-recursive mutex, so calling it from here
// would deadlock.
void CachingImageDecoder::Trim() {
  std::lock_guard<std::mutex> lock(mutex_);
  struct Entry {
    fs::path path;
    std::uintmax_t size;
    fs::file_time_type used;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& item : fs::directory_iterator(folder_, ec)) {
    std::error_code itemEc;
    const fs::path& path = item.path();
    const auto used = item.last_write_time(itemEc);
    if (itemEc || !item.is_regular_file(itemEc)) continue;
    // A temporary file left by a run that died; a live writer renames its own within moments.
    if (path.string().find(".px.tmp-") != std::string::npos) {
      if (now - used > std::chrono::minutes(10)) fs::remove(path, itemEc);
      continue;
    }
    if (path.extension() != ".px") continue;
    const std::uintmax_t size = item.file_size(itemEc);
    if (itemEc) continue;
    entries.push_back({path, size, used});
    total += size;
  }
  if (total <= sizeCap_) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // Oldest first, and only until the total fits: with a cap of 64 MB, 70 MB in all and oldest
  // entries of 4 and 3 MB, both go and 63 MB stay. A file that could not be removed is not
  // subtracted.
  for (const Entry& e : entries) {
    if (total <= sizeCap_) break;
    if (fs::remove(e.path, ec)) total -= e.size;
  }
}

// The insert decides under the lock which thread logs; the logging itself runs after the lock is
// released.
void CachingImageDecoder::WarnOnce(const std::string& key, const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!warned_.insert(key).second) return;
  }
  Log::Warning(message);
}

}  // namespace engine
