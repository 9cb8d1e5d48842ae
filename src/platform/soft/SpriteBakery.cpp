// Baking: the item's vertices are moved to pixels of its bounds, kept at the same fraction of
// a pixel, and drawn there untinted with no blending, so the copy holds exactly the texels a
// direct draw would blend; tint and blending are applied when the copy is drawn.
#include "platform/soft/SpriteBakery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/core/Compat.h"
#include "platform/soft/ColorBytes.h"

namespace soft {
namespace {

constexpr int kMaxSide = 4096;

// FNV-1a over 32-bit words: shapes are floats, so a word at a time mixes as well and costs a
// quarter of the steps.
std::uint64_t Hash(std::uint64_t h, std::uint32_t word) { return (h ^ word) * 1099511628211ull; }

}  // namespace

std::size_t SpriteBakery::Baked() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return !kv.second.pixels.empty(); }));
}

const SpriteBakery::Sprite* SpriteBakery::Find(const Image& source, std::uint64_t sourceId,
                                               const std::vector<Vertex>& vertices, const int* indices, int count) {
  if (!source.pixels || count < 3) return nullptr;
  const Color color = vertices[static_cast<std::size_t>(indices[0])].color;
  Point lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (int k = 0; k < count; ++k) {
    const Vertex& v = vertices[static_cast<std::size_t>(indices[k])];
    if (!SameColor(v.color, color)) return nullptr;  // shaded: a tint cannot stand for it
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  const float x0 = std::floor(lo.x), y0 = std::floor(lo.y);
  const float w = std::ceil(hi.x) - x0, h = std::ceil(hi.y) - y0;
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide && std::fabs(x0) < 1e6f && std::fabs(y0) < 1e6f))
    return nullptr;
  const PixelRect at{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + w), static_cast<int>(y0 + h)};

  // The shape is its positions from the corner and its uvs; hashed as it is read, it is kept
  // only once baked. Until then an entry just marks a shape seen last frame: baking draws the
  // item's own vertices, so telling shapes apart by hash alone cannot draw a wrong copy.
  auto shapeAt = [&](int k) {
    const Vertex& v = vertices[static_cast<std::size_t>(indices[k])];
    return std::array<float, 4>{v.position.x - x0, v.position.y - y0, v.uv.x, v.uv.y};
  };
  std::uint64_t hash = Hash(Hash(14695981039346656037ull, static_cast<std::uint32_t>(sourceId)),
                            static_cast<std::uint32_t>(sourceId >> 32));
  for (int k = 0; k < count; ++k)
    for (const float f : shapeAt(k)) hash = Hash(hash, engine::BitCast<std::uint32_t>(f));
  auto sameShape = [&](const std::vector<float>& shape) {
    if (shape.size() != static_cast<std::size_t>(count) * 4) return false;
    for (int k = 0; k < count; ++k)
      if (!std::equal(shape.begin() + k * 4, shape.begin() + k * 4 + 4, shapeAt(k).begin())) return false;
    return true;
  };

  auto [first, last] = entries_.equal_range(hash);
  auto it = std::find_if(first, last, [&](const auto& kv) {
    const Entry& e = kv.second;
    return e.sourceId == sourceId && e.at.Width() == at.Width() && e.at.Height() == at.Height() &&
           (e.pixels.empty() || sameShape(e.shape));
  });
  if (it == last) {
    entries_.emplace(hash, Entry{sourceId, at, {}, {}, {}, {}, frame_});
    return nullptr;
  }
  Entry& e = it->second;
  if (e.pixels.empty()) {
    if (e.lastUsed == frame_) return nullptr;  // seen only this frame so far
    // Items of one shape share the entry: the one baking now may stand elsewhere than the one
    // that made it, and its vertices are moved from where it stands.
    e.at = at;
    e.shape.clear();
    for (int k = 0; k < count; ++k) {
      const std::array<float, 4> corner = shapeAt(k);
      e.shape.insert(e.shape.end(), corner.begin(), corner.end());
    }
    Bake(source, e, vertices, indices, count);
  }
  e.lastUsed = frame_;
  // Moved by whole pixels, the same copy serves.
  e.sprite.x = at.x0;
  e.sprite.y = at.y0;
  return &e.sprite;
}

void SpriteBakery::Bake(const Image& source, Entry& e, const std::vector<Vertex>& vertices, const int* indices,
                        int count) {
  const int w = e.at.Width(), h = e.at.Height();
  e.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  // The item's own vertices, in one run, moved to the copy's corner and untinted.
  const auto [minIt, maxIt] = std::minmax_element(indices, indices + count);
  const int base = *minIt;
  local_.assign(vertices.begin() + base, vertices.begin() + *maxIt + 1);
  for (Vertex& v : local_) {
    v.position.x -= static_cast<float>(e.at.x0);
    v.position.y -= static_cast<float>(e.at.y0);
    v.color = {255, 255, 255, 255};
  }
  localIndices_.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) localIndices_[static_cast<std::size_t>(k)] = indices[k] - base;
  const Target into{e.pixels.data(), w, {0, 0, w, h}};
  DrawTriangles(into, source, Blend::None, local_.data(), localIndices_.data(), count);
  e.sprite.image = {e.pixels.data(), w, h};
  e.spans = RowSpans(e.sprite.image);
  e.sprite.image.spans = e.spans.data();
  e.sprite.tintedPixels.clear();
  e.sprite.lastTintFrame = ~std::uint64_t{0};
  e.sprite.opaque = std::all_of(e.pixels.begin(), e.pixels.end(), [](std::uint32_t p) { return p >> 24 == 255; });
}

const Image* SpriteBakery::Tinted(const Sprite& sprite, Color tint) {
  if (!sprite.tintedPixels.empty() && SameColor(sprite.tint, tint)) return &sprite.tinted;
  const bool steady = SameColor(sprite.lastTint, tint) && sprite.lastTintFrame + 1 == frame_;
  if (sprite.lastTintFrame != frame_) {
    sprite.lastTint = tint;
    sprite.lastTintFrame = frame_;
  }
  if (!steady) return nullptr;
  // Tinting with nothing below is what a tinted draw blends.
  const int w = sprite.image.width, h = sprite.image.height;
  sprite.tintedPixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  Blit({sprite.tintedPixels.data(), w, {0, 0, w, h}}, sprite.image, 0, 0, tint, Blend::None);
  sprite.tint = tint;
  // Where the copy is clear, the tinted one is too.
  sprite.tinted = {sprite.tintedPixels.data(), w, h, sprite.image.spans};
  return &sprite.tinted;
}

void SpriteBakery::EndFrame() {
  // A shape seen once and not again is forgotten at once; a baked one is kept a while.
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::uint64_t age = frame_ - it->second.lastUsed;
    if (age > (it->second.pixels.empty() ? 1 : kKeepFrames))
      it = entries_.erase(it);
    else
      ++it;
  }
  while (Baked() > kMaxSprites) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (!it->second.pixels.empty() && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    entries_.erase(oldest);
  }
  ++frame_;
}

}  // namespace soft
