// Baking: the item's vertices are moved to a texture of its pixel bounds, kept at the same
// fraction of a pixel, and drawn there untinted with no blending, so the copy holds exactly
// the texels a direct draw would blend; tint and blending are applied when the copy is drawn.
#include "platform/sdl/SpriteBakery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sdl {
namespace {

constexpr int kMaxSide = 4096;

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::uint64_t Hash(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The target's own pixel layout, with alpha: copies in it blit without converting.
Uint32 BakeFormat(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  switch (windowFormat) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888: return SDL_PIXELFORMAT_ABGR8888;
    default: return SDL_PIXELFORMAT_ARGB8888;
  }
}

}  // namespace

SpriteBakery::SpriteBakery(SDL_Renderer* renderer) : renderer_(renderer), format_(BakeFormat(renderer)) {}

SpriteBakery::~SpriteBakery() {
  for (auto& [hash, e] : entries_)
    if (e.baked) SDL_DestroyTexture(e.baked);
}

std::size_t SpriteBakery::Baked() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.baked != nullptr; }));
}

bool SpriteBakery::Draw(SDL_Texture* source, std::uint64_t sourceId, SDL_BlendMode blend,
                        const std::vector<SDL_Vertex>& vertices, const int* indices, int count) {
  if (!source || count < 3) return false;
  const SDL_Color color = vertices[static_cast<std::size_t>(indices[0])].color;
  SDL_FPoint lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (int k = 0; k < count; ++k) {
    const SDL_Vertex& v = vertices[static_cast<std::size_t>(indices[k])];
    if (!SameColor(v.color, color)) return false;  // shaded: a tint cannot stand for it
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  const float x0 = std::floor(lo.x), y0 = std::floor(lo.y);
  const float w = std::ceil(hi.x) - x0, h = std::ceil(hi.y) - y0;
  if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return false;
  const SDL_Rect at{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w), static_cast<int>(h)};

  shape_.clear();
  for (int k = 0; k < count; ++k) {
    const SDL_Vertex& v = vertices[static_cast<std::size_t>(indices[k])];
    shape_.insert(shape_.end(), {v.position.x - x0, v.position.y - y0, v.tex_coord.x, v.tex_coord.y});
  }
  std::uint64_t hash = Hash(14695981039346656037ull, &sourceId, sizeof sourceId);
  hash = Hash(hash, shape_.data(), shape_.size() * sizeof(float));

  auto [first, last] = entries_.equal_range(hash);
  auto it = std::find_if(first, last, [&](const auto& kv) {
    const Entry& e = kv.second;
    return e.sourceId == sourceId && e.at.w == at.w && e.at.h == at.h && e.shape == shape_;
  });
  if (it == last) {
    entries_.emplace(hash, Entry{sourceId, at, shape_, nullptr, frame_});
    return false;
  }
  Entry& e = it->second;
  if (!e.baked) {
    if (e.lastUsed == frame_) return false;  // seen only this frame so far
    e.baked = Bake(source, e, vertices, indices, count);
    if (!e.baked) {
      Drop(it);
      return false;
    }
  }
  e.lastUsed = frame_;
  SDL_SetTextureBlendMode(e.baked, blend);
  SDL_SetTextureColorMod(e.baked, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(e.baked, color.a);
  // Moved by whole pixels, the same copy serves.
  return SDL_RenderCopy(renderer_, e.baked, nullptr, &at) == 0;
}

SDL_Texture* SpriteBakery::Bake(SDL_Texture* source, const Entry& e, const std::vector<SDL_Vertex>& vertices,
                                const int* indices, int count) {
  SDL_Texture* baked = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, e.at.w, e.at.h);
  if (!baked) return nullptr;
  // The item's own vertices, in one run, moved to the copy's corner and untinted.
  const auto [minIt, maxIt] = std::minmax_element(indices, indices + count);
  const int base = *minIt;
  local_.assign(vertices.begin() + base, vertices.begin() + *maxIt + 1);
  for (SDL_Vertex& v : local_) {
    v.position.x -= static_cast<float>(e.at.x);
    v.position.y -= static_cast<float>(e.at.y);
    v.color = {255, 255, 255, 255};
  }
  localIndices_.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) localIndices_[static_cast<std::size_t>(k)] = indices[k] - base;

  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_BlendMode sourceBlend = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(source, &sourceBlend);
  bool ok = SDL_SetRenderTarget(renderer_, baked) == 0;
  if (ok) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    ok = SDL_RenderGeometry(renderer_, source, local_.data(), static_cast<int>(local_.size()), localIndices_.data(),
                            count) == 0;
    SDL_SetTextureBlendMode(source, sourceBlend);
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (!ok) {
    SDL_DestroyTexture(baked);
    return nullptr;
  }
  return baked;
}

void SpriteBakery::Drop(std::unordered_multimap<std::uint64_t, Entry>::iterator it) {
  if (it->second.baked) SDL_DestroyTexture(it->second.baked);
  entries_.erase(it);
}

void SpriteBakery::EndFrame() {
  // A shape seen once and not again is forgotten at once; a baked one is kept a while.
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::uint64_t age = frame_ - it->second.lastUsed;
    auto next = std::next(it);
    if (age > (it->second.baked ? kKeepFrames : 1)) Drop(it);
    it = next;
  }
  while (Baked() > kMaxSprites) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.baked && (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
    Drop(oldest);
  }
  ++frame_;
}

}  // namespace sdl
