// Draw-list rendering. Vertices are converted to pixels once per frame; each mesh item then
// draws its index range with its texture and blend mode. Geometry is clipped to the canvas,
// but for backdrops (soft/Backdrop.h), which are carried on to the window's edges.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/core/Log.h"
#include "platform/sdl/SdlGpuMesh.h"
#include "platform/soft/Backdrop.h"
#include "platform/soft/ColorBytes.h"
#include "platform/soft/SpriteBakery.h"

namespace sdl {
namespace {

// The compositor's vertices go to SDL's geometry call as they are.
static_assert(sizeof(soft::Vertex) == sizeof(SDL_Vertex) &&
              offsetof(soft::Vertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(soft::Vertex, uv) == offsetof(SDL_Vertex, tex_coord) &&
              sizeof(soft::Color) == sizeof(SDL_Color));

SDL_BlendMode ToSdl(engine::BlendMode mode) {
  return mode == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

soft::Blend ToSoft(engine::BlendMode mode) {
  return mode == engine::BlendMode::Additive ? soft::Blend::Add : soft::Blend::Alpha;
}

// Untextured geometry is white texels tinted by its vertices.
constexpr std::uint32_t kWhiteTexel = 0xFFFFFFFFu;
// DrawTriangles tells an untextured or pixelless mesh by the address of this very object, so hand
// it on by reference or pointer; a copy would miss that test and be sent to the bakery.
const soft::Image kWhiteImage{&kWhiteTexel, 1, 1};

// The pixels whose centres a float rectangle covers, as the triangles count them.
soft::PixelRect Covered(const SDL_FRect& r) {
  // Pixel i has its centre at i + 0.5, so ceil(v - 0.5) is the first pixel whose centre is at or
  // past v. A rectangle from 2.5 to 5.5 gives 2 and 5, pixels 2, 3 and 4, and a neighbour starting
  // at 5.5 begins at 5, with no gap or overlap. The clamp comes before the cast because a float
  // outside int's range has no defined conversion.
  auto edge = [](float v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1e6f, 1e6f)); };
  return {edge(r.x), edge(r.y), edge(r.x + r.w), edge(r.y + r.h)};
}

// Works on any map whose values hold a weak pointer named `source`; `release` frees what the value
// owns before the entry goes.
template <class Map>
void DropExpired(Map& map, void (*release)(typename Map::mapped_type&)) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.source.expired()) {
      release(it->second);
      // erase hands back the next entry, so the iterator advances only in the other branch.
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

// Both texture caches remember the failure under the texture's id, so each of them logs it once
// and not at every draw.
bool HasPixels(const engine::Texture& t) {
  if (t.HasPixels()) return true;
  engine::Log::Error("renderer: texture '" + t.name + "' has no pixels for its size " + std::to_string(t.width) + "x" +
                     std::to_string(t.height) + "; drawn untextured");
  return false;
}

// Straight RGBA bytes for an upload; premultiplied texels are divided back out.
std::vector<std::uint8_t> StraightBytes(const engine::Texture& t) {
  // The result is a copy in either case. Premultiplied texels are words with alpha in the top
  // byte, then red, green and blue.
  if (t.premultiplied.empty()) return t.rgba;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4);
  for (std::size_t i = 0; i * 4 < out.size(); ++i) {
    const std::uint32_t p = t.premultiplied[i], a = p >> 24;
    auto straight = [&](int shift) {
      // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
      // Alpha 0 has no colour to recover and would divide by zero, and the cap holds a channel
      // larger than its alpha to one byte.
      return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, ((p >> shift & 255u) * 255u + a / 2) / a));
    };
    out[i * 4] = straight(16);
    out[i * 4 + 1] = straight(8);
    out[i * 4 + 2] = straight(0);
    out[i * 4 + 3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

}  // namespace

// The bakery exists only for the software renderer, so a null bakery_ means sprites are not baked.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  // GPU back buffers are undefined after a present; the software target keeps its pixels.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) bakery_ = std::make_unique<soft::SpriteBakery>();
}

// SDL's renderer frees its textures when it is destroyed, so this has to run while renderer_ is
// still alive.
SdlRenderer::~SdlRenderer() {
  for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::Upload(const std::shared_ptr<engine::Texture>& t) {
  auto it = textures_.find(t->id);
  if (it != textures_.end()) return it->second.texture;
  SDL_Texture* tex = nullptr;
  if (HasPixels(*t)) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    if (tex) {
      if (t->premultiplied.empty()) {
        SDL_UpdateTexture(tex, nullptr, t->rgba.data(), t->width * 4);
      } else {
        // A texture that has lost its straight bytes must get them back here: SDL_BLENDMODE_BLEND
        // multiplies by alpha itself, and premultiplied texels would be darkened twice. SDL copies
        // the bytes during the update, so the buffer may go right after it.
        const std::vector<std::uint8_t> bytes = StraightBytes(*t);
        SDL_UpdateTexture(tex, nullptr, bytes.data(), t->width * 4);
      }
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    } else {
      engine::Log::Error("renderer: cannot upload texture '" + t->name + "': " + SDL_GetError());
    }
  }
  // A failed upload is remembered too, so the error is logged once.
  textures_[t->id] = {tex, t};
  return tex;
}

// The reference stays good while other textures are added, since an unordered_map does not move
// its elements; it ends when DropReleasedTextures erases the entry at the close of a frame.
SdlRenderer::SoftTexture& SdlRenderer::SoftImage(const std::shared_ptr<engine::Texture>& t) {
  auto it = softTextures_.find(t->id);
  if (it != softTextures_.end()) return it->second;
  SoftTexture& s = softTextures_[t->id];
  s.source = t;
  // Level 0 is added before the pixels are checked, so `levels` is never empty, and a null image
  // there marks a texture that cannot be drawn.
  SoftTexture::Level& full = s.levels.emplace_back();
  if (HasPixels(*t)) {
    t->Premultiply();
    // This points into the texture's own vector while `source` is only a weak pointer; the draw
    // item's shared pointer keeps the texels alive during drawing.
    full.image = {t->premultiplied.data(), t->width, t->height};
    s.opaque =
        std::all_of(t->premultiplied.begin(), t->premultiplied.end(), [](std::uint32_t p) { return p >> 24 == 255; });
  }
  return s;
}

// Builds the missing halvings one from another and keeps them, so each is computed once. Needs n
// of 0 or more. The returned reference lies inside `levels`, and a later call that adds a level
// may move it.
const soft::Image& SdlRenderer::SoftTexture::Reduced(int n) {
  while (static_cast<int>(levels.size()) <= n) {
    const soft::Image& last = levels.back().image;
    // Nothing is left to halve at one texel, or with no texels at all; the return below then gives
    // the smallest level there is. With three levels and n = 5 that is levels[2].
    if (!last.pixels || (last.width == 1 && last.height == 1)) break;
    Level next;
    next.pixels = soft::Halve(last, &next.image.width, &next.image.height);
    next.image.pixels = next.pixels.data();
    // Moving a vector keeps its buffer, so the pointer taken from next.pixels still holds inside
    // the list. `last` may dangle after this push and is fetched anew on each round.
    levels.push_back(std::move(next));
  }
  return levels[static_cast<std::size_t>(std::min(n, static_cast<int>(levels.size()) - 1))].image;
}

// Every corner at full alpha.
bool SdlRenderer::Opaque(std::uint32_t first, std::uint32_t count) const {
  for (std::uint32_t i = first; i < first + count; ++i)
    if (vertices_[static_cast<std::size_t>(indices_[i])].color.a != 255) return false;
  return true;
}

// Two triangles at `first` that make an axis-aligned rectangle of one colour: those fill
// faster as a rectangle, and SDL's own geometry shortcut for them drops additive blending.
std::optional<SDL_FRect> SdlRenderer::PlainRect(std::uint32_t first) const {
  // Reads six indices from `first`; the caller makes sure they exist. Texture coordinates are not
  // looked at, so this is for untextured items only.
  const int* t = indices_.data() + first;
  // The triangles share two corners, which must be a diagonal; the other two are the rest.
  int shared[2], n = 0;
  // For indices 0 1 2 and 2 3 0 this finds 0 and 2 as shared, leaving 1 and 3 as the others. The
  // bound on n keeps repeated indices from writing past the array.
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (t[a] == t[b] && n < 2) shared[n++] = t[a];
  if (n != 2) return std::nullopt;
  int other[2] = {-1, -1};
  for (int a = 0; a < 3; ++a)
    if (t[a] != shared[0] && t[a] != shared[1]) other[0] = t[a];
  for (int b = 3; b < 6; ++b)
    if (t[b] != shared[0] && t[b] != shared[1]) other[1] = t[b];
  // A missing or equal remaining corner means a degenerate triangle or the same triangle twice, as
  // with 0 1 2 and 0 1 2, which is no rectangle.
  if (other[0] < 0 || other[1] < 0 || other[0] == other[1]) return std::nullopt;
  const soft::Vertex& p = vertices_[static_cast<std::size_t>(shared[0])];
  const soft::Vertex& q = vertices_[static_cast<std::size_t>(shared[1])];
  const soft::Vertex& u = vertices_[static_cast<std::size_t>(other[0])];
  const soft::Vertex& v = vertices_[static_cast<std::size_t>(other[1])];
  if (!soft::SameColor(p.color, q.color) || !soft::SameColor(p.color, u.color) || !soft::SameColor(p.color, v.color))
    return std::nullopt;
  // p and q opposite; u and v the two remaining corners, each sharing one coordinate with each.
  const bool corners = (u.position.x == p.position.x && u.position.y == q.position.y && v.position.x == q.position.x &&
                        v.position.y == p.position.y) ||
                       (u.position.x == q.position.x && u.position.y == p.position.y && v.position.x == p.position.x &&
                        v.position.y == q.position.y);
  if (!corners || p.position.x == q.position.x || p.position.y == q.position.y) return std::nullopt;
  // The diagonal may run in any direction, so the smaller coordinates give the origin and the
  // width and height come out positive.
  const float x0 = std::min(p.position.x, q.position.x), y0 = std::min(p.position.y, q.position.y);
  return SDL_FRect{x0, y0, std::max(p.position.x, q.position.x) - x0, std::max(p.position.y, q.position.y) - y0};
}

// SDL batches its calls, so text drawn earlier may not be in the pixels yet. Without a flush
// before a CPU write, that text would land on top of a mesh meant to cover it.
void SdlRenderer::FlushSdl() {
  if (!sdlQueued_) return;
  SDL_RenderFlush(renderer_);
  sdlQueued_ = false;
}

// An item is drawn once per repainted rectangle it touches; the bakery is asked once a frame.
const soft::SpriteBakery::Sprite* SdlRenderer::Baked(const engine::DrawItem& item, const soft::Image& image,
                                                     const int* indices, std::uint32_t count) {
  // A slot in baked_ answers for an item's entire index range, and its number is the item's
  // position in list_. Anything else, such as part of a range or an item held outside the list,
  // asks the bakery directly.
  const bool whole = item.kind == engine::DrawItem::Kind::Mesh && count == item.indexCount && list_ &&
                     &item >= list_->items.data() && &item < list_->items.data() + list_->items.size();
  if (!whole) return bakery_->Find(image, item.texture->id, vertices_, indices, static_cast<int>(count));
  const auto index = static_cast<std::size_t>(&item - list_->items.data());
  if (baked_.size() < list_->items.size()) baked_.resize(list_->items.size());
  BakedItem& b = baked_[index];
  // The stamp is frame_ + 1 so that a fresh slot, stamped 0, never matches: in the first frame
  // frame_ is 0 and the stamp is 1. Slots left from earlier frames fail the test too, so their
  // sprite pointers are not reused. A null answer is remembered like any other.
  if (b.frame != frame_ + 1) {
    b = {frame_ + 1, bakery_->Find(image, item.texture->id, vertices_, indices, static_cast<int>(count))};
  }
  return b.sprite;
}

// Draws `count` indices from `first` by one of two ways. With a CPU target it tries a baked
// sprite, then rasterises the triangles; otherwise the mesh goes to SDL as geometry. Both draw in
// the order called, which blending depends on.
void SdlRenderer::DrawTriangles(const engine::DrawItem& item, std::uint32_t first, std::uint32_t count) {
  if (count == 0) return;
  const int* indices = indices_.data() + first;
  if (target_) {
    FlushSdl();
    SoftTexture* texture = item.texture ? &SoftImage(item.texture) : nullptr;
    const soft::Image* image = &kWhiteImage;
    if (texture && texture->levels[0].image.pixels) {
      const soft::Image& full = texture->levels[0].image;
      auto corner = [&](int k) -> const soft::Vertex& { return vertices_[static_cast<std::size_t>(indices[k])]; };
      // The first triangle alone chooses the halving, so all triangles of an item are taken to be
      // drawn at the same scale.
      image = &texture->Reduced(count >= 3 ? soft::ReductionFor(full, corner(0), corner(1), corner(2)) : 0);
    }
    soft::Blend blend = ToSoft(item.blend);
    if (bakery_ && image != &kWhiteImage) {
      if (const soft::SpriteBakery::Sprite* s = Baked(item, *image, indices, count)) {
        const soft::Color tint = vertices_[static_cast<std::size_t>(indices[0])].color;
        // An opaque picture at full alpha covers what is below: copying beats blending.
        if (blend == soft::Blend::Alpha && s->opaque && tint.a == 255) blend = soft::Blend::None;
        return soft::Blit(target_, s->image, s->x, s->y, tint, blend);
      }
    }
    // Copying is right only when texels and vertices are both opaque, since the drawn alpha comes
    // from the two together; one translucent corner keeps the blend.
    if (blend == soft::Blend::Alpha && texture && texture->opaque && Opaque(first, count)) blend = soft::Blend::None;
    return soft::DrawTriangles(target_, *image, blend, vertices_.data(), indices, static_cast<int>(count));
  }
  SDL_Texture* tex = item.texture ? Upload(item.texture) : nullptr;
  if (!tex && item.blend == engine::BlendMode::Additive) tex = White();
  // SDL takes the blend mode from the texture when there is one and from the renderer's draw state
  // when there is none, so it is set on whichever will be used. It is set for each draw because
  // items sharing a texture may blend differently.
  if (tex)
    SDL_SetTextureBlendMode(tex, ToSdl(item.blend));
  else
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(item.blend));
  // The two vectors are scratch space kept between calls to save allocations; their contents
  // matter only until the next mesh.
  GpuMesh(vertices_, indices, count, tex != nullptr, gpuVertices_, gpuIndices_);
  if (gpuVertices_.empty()) return;
  const soft::Vertex* v = gpuVertices_.data();
  constexpr int kStride = sizeof(soft::Vertex);
  if (SDL_RenderGeometryRaw(renderer_, tex, &v->position.x, kStride, reinterpret_cast<const SDL_Color*>(&v->color),
                            kStride, &v->uv.x, kStride, static_cast<int>(gpuVertices_.size()), gpuIndices_.data(),
                            static_cast<int>(gpuIndices_.size()), sizeof(int)) != 0 &&
      !geometryFailureLogged_) {
    geometryFailureLogged_ = true;
    engine::Log::Error(std::string("renderer: SDL refused a mesh: ") + SDL_GetError());
  }
}

void SdlRenderer::FillRect(engine::BlendMode blend, soft::Color c, const SDL_FRect& rect) {
  if (target_) {
    FlushSdl();
    // Covered uses the triangles' pixel-centre rule, so a rectangle taken out of a mesh meets the
    // triangles beside it without a seam.
    return soft::Fill(target_, Covered(rect), c, ToSoft(blend));
  }
  SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

// Splits an untextured mesh into plain rectangles and the runs of triangles between them. With 15
// indices and a rectangle at 3, it draws triangles 0 to 2, fills 3 to 8, then draws 9 to 14 in one
// call. Textured items go whole, as a fill has no texture.
void SdlRenderer::DrawMesh(const engine::DrawItem& item) {
  const std::uint32_t end = item.firstIndex + item.indexCount;
  if (item.texture) return DrawTriangles(item, item.firstIndex, item.indexCount);
  std::uint32_t pending = item.firstIndex;
  std::uint32_t i = item.firstIndex;
  while (i + 3 <= end) {
    const std::optional<SDL_FRect> rect = i + 6 <= end ? PlainRect(i) : std::nullopt;
    if (!rect) {
      i += 3;
      continue;
    }
    // The triangles gathered so far must be drawn before the rectangle, or overlapping translucent
    // shapes would blend in the wrong order. An empty run returns at once.
    DrawTriangles(item, pending, i - pending);
    FillRect(item.blend, vertices_[static_cast<std::size_t>(indices_[i])].color, *rect);
    i += 6;
    pending = i;
  }
  DrawTriangles(item, pending, end - pending);
}

// Made on first use. If creation fails the result is null and the next call tries again.
SDL_Texture* SdlRenderer::White() {
  if (!white_) {
    const Uint32 texel = 0xffffffff;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) SDL_UpdateTexture(white_, nullptr, &texel, 4);
  }
  return white_;
}

void SdlRenderer::DropReleasedTextures() {
  DropExpired(textures_, [](Uploaded& u) { SDL_DestroyTexture(u.texture); });
  DropExpired(softTextures_, [](SoftTexture&) {});
}

// An empty target, which tests false, sends the whole frame through SDL. That happens when SDL is
// drawing into a texture instead of the window, or when the surface does not fit what the CPU code
// writes.
soft::Target SdlRenderer::WindowPixels() const {
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (!window || SDL_GetRenderTarget(renderer_)) return {};
  // The software renderer draws into the window surface itself; asking for it again gives the
  // same surface, or the new one after a resize, as the renderer will use it too.
  SDL_Surface* s = SDL_GetWindowSurface(window);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The CPU code writes 32-bit words with red at bit 16, green at 8 and blue at 0, and counts its
  // stride in pixels: a pitch of 2560 bytes becomes 640. A surface that needs locking has no
  // lasting pixel pointer, and one of another size would not match the renderer's output.
  if (!s || SDL_MUSTLOCK(s) || s->w != w || s->h != h || s->format->BytesPerPixel != 4 ||
      s->format->Rmask != 0x00FF0000u || s->format->Gmask != 0x0000FF00u || s->format->Bmask != 0x000000FFu ||
      s->pitch % 4 != 0)
    return {};
  return {static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, {0, 0, w, h}};
}

// Sets the limit for both the CPU's meshes and SDL's text, so a partial repaint lets neither spill
// out of its rectangle.
void SdlRenderer::SetClip(const soft::PixelRect& clip) {
  target_.clip = clip;
  const SDL_Rect rect{clip.x0, clip.y0, clip.Width(), clip.Height()};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::Clear(const engine::DrawList& list, const soft::Letterbox& box) {
  const soft::PixelRect canvas = CanvasPixels(box);
  const engine::Color bg = list.clearColor;
  const soft::Color paint{soft::Byte(bg.r), soft::Byte(bg.g), soft::Byte(bg.b), 255};
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // The clear colour fills the window: where no backdrop reaches, it stands for the scene.
  if (target_) {
    FlushSdl();
    target_.clip = {0, 0, outW, outH};
    soft::Fill(target_, target_.clip, paint, soft::Blend::None);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, paint.r, paint.g, paint.b, 255);
    SDL_RenderClear(renderer_);
  }
  // DrawItem chooses between these two when clipByItem_ is set, so Clear has to come before any
  // item is drawn that way.
  canvasClip_ = canvas;
  windowClip_ = {0, 0, outW, outH};
  SetClip(canvas);
}

// Zeroing the candidate as well makes a new base wait for two matching frames again.
void SdlRenderer::DropBase() {
  base_.clear();
  baseCount_ = baseCandidate_ = 0;
}

// Keeps, drops or builds the composited bottom layer. It draws into base_ by pointing target_
// there for a while, so Clear and DrawItem work unchanged.
void SdlRenderer::UpdateBase(const engine::DrawList& list, const soft::Letterbox& box,
                             const std::vector<std::size_t>& order, std::size_t steadyPrefix) {
  // Text is drawn by SDL, into the window only; the base holds what comes before it.
  for (std::size_t i = 0; i < steadyPrefix; ++i)
    if (list.items[order[i]].kind == engine::DrawItem::Kind::Text) steadyPrefix = i;
  if (!base_.empty()) {
    // The base stays while at least its own items are steady. A longer steady run does not enlarge
    // it; the extra items are drawn over the copy as usual.
    if (steadyPrefix >= baseCount_) return;
    DropBase();
  }
  // A prefix must stand still for two frames running before it is worth compositing.
  const bool steady = steadyPrefix >= baseMinItems_ && steadyPrefix == baseCandidate_;
  baseCandidate_ = steadyPrefix;
  if (!steady) return;
  // The clip still spans the whole window here, because Draw calls this before narrowing it to the
  // first rectangle; its far corner is therefore the window's size.
  const soft::Target window = target_;
  const int w = window.clip.x1, h = window.clip.y1;
  base_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  baseStride_ = w;
  target_ = {base_.data(), w, {0, 0, w, h}};
  Clear(list, box);
  clipByItem_ = true;
  for (std::size_t i = 0; i < steadyPrefix; ++i) DrawItem(list, list.items[order[i]], box);
  clipByItem_ = false;
  // Brings back the window's pixels together with their full clip. SDL's own clip is set again by
  // Draw for each rectangle.
  target_ = window;
  baseCount_ = steadyPrefix;
}

void SdlRenderer::DrawItem(const engine::DrawList& list, const engine::DrawItem& item, const soft::Letterbox& box) {
  if (item.kind == engine::DrawItem::Kind::Text) {
    if (item.textIndex < list.texts.size()) {
      text_.Draw(list.texts[item.textIndex], box);
      // Makes the next CPU write flush first, so what follows the text in the list also lies above
      // it.
      sdlQueued_ = true;
    }
    return;
  }
  // Checks the index range once for all the mesh code below. The sum is formed in size_t so that,
  // where that is wider than 32 bits, a large firstIndex cannot wrap round and pass.
  if (item.indexCount == 0 || vertices_.empty() ||
      static_cast<std::size_t>(item.firstIndex) + item.indexCount > indices_.size())
    return;
  if (clipByItem_) {
    // The position comes from the item's address, so `item` must be an element of list.items and
    // not a copy.
    const auto index = static_cast<std::size_t>(&item - list.items.data());
    const soft::PixelRect& want = index < backdrop_.size() && backdrop_[index] ? windowClip_ : canvasClip_;
    if (!(want == target_.clip)) SetClip(want);
  }
  DrawMesh(item);
}

// Converts the list's vertices and indices, then repaints everything or only the planned
// rectangles. Both ways share vertices_, indices_ and backdrop_, which are rebuilt here each
// frame, so they must be filled before any item is drawn.
void SdlRenderer::Draw(const engine::DrawList& list, const soft::Letterbox& box) {
  vertices_.resize(list.vertices.size());
  for (std::size_t i = 0; i < list.vertices.size(); ++i) {
    const engine::Vertex& v = list.vertices[i];
    const engine::Vec2 p = box.ToPixels(v.position);
    vertices_[i] = {{p.x, p.y},
                    {soft::Byte(v.color.r), soft::Byte(v.color.g), soft::Byte(v.color.b), soft::Byte(v.color.a)},
                    {v.uv.x, v.uv.y}};
  }
  // Backdrops reach out to the window's edges; the planner knows them too.
  backdrop_.assign(list.items.size(), false);
  for (std::size_t i = 0; i < list.items.size(); ++i)
    if (const auto corners = soft::BackdropCorners(list, list.items[i], box)) {
      backdrop_[i] = true;
      // Moves the converted corners in place, so it must follow the conversion above and come
      // before drawing.
      soft::ExtendBackdrop(box, {&vertices_[(*corners)[0]], &vertices_[(*corners)[1]], &vertices_[(*corners)[2]],
                                 &vertices_[(*corners)[3]]});
    }
  const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
  indices_.resize(list.indices.size());
  for (std::size_t i = 0; i < list.indices.size(); ++i) {
    // An index past the vertices would be refused by SDL for the whole item; point it at 0.
    const std::uint32_t index = list.indices[i];
    indices_[i] = index < vertexCount ? static_cast<int>(index) : 0;
  }

  list_ = &list;
  // Asked for anew each frame, since a resize can replace the window surface and leave an old
  // pointer dangling.
  target_ = software_ ? WindowPixels() : soft::Target{};
  // Without the window's pixels the picture is SDL's to draw, whole, and ours to forget.
  if (!target_) planner_.Invalidate();
  const soft::RepaintPlanner::Plan* plan =
      target_ ? &planner_.Next(list, box, [&](const engine::TextItem& t) { return text_.Bounds(t, box); }) : nullptr;
  lastPartial_ = plan && !plan->full;
  lastRepainted_ = static_cast<std::int64_t>(box.output.x * box.output.y);
  lastRects_.clear();
  if (!lastPartial_) {
    // The base was sized and composited for the earlier picture; after a whole repaint neither its
    // size nor its items can be relied on.
    DropBase();
    Clear(list, box);
    clipByItem_ = true;
    for (const engine::DrawItem& item : list.items) DrawItem(list, item, box);
    clipByItem_ = false;
  } else {
    UpdateBase(list, box, plan->order, plan->steadyPrefix);
    // Each changed rectangle as a full repaint would leave it: background, then what covers it.
    const engine::Color bg = list.clearColor;
    lastRepainted_ = 0;
    lastRects_ = plan->rects;
    // An item that touches two rectangles is drawn in both, clipped to each.
    for (const soft::PixelRect& r : plan->rects) {
      lastRepainted_ += r.Area();
      SetClip(r);
      // Text drawn for the previous rectangle must reach the pixels before the CPU writes this
      // one.
      FlushSdl();
      if (!base_.empty())
        soft::Copy(target_, base_.data(), baseStride_, r);
      else
        soft::Fill(target_, r, {soft::Byte(bg.r), soft::Byte(bg.g), soft::Byte(bg.b), 255}, soft::Blend::None);
      // The first baseCount_ items are already in the copied base, and drawing them again would
      // blend translucent ones twice. With 5 in the base and 8 in the order, only positions 5, 6
      // and 7 are considered.
      for (std::size_t k = base_.empty() ? 0 : baseCount_; k < plan->order.size(); ++k)
        if (const std::size_t i = plan->order[k]; plan->itemBounds[i].Intersects(r)) DrawItem(list, list.items[i], box);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The text SDL has queued goes in now, so the frame is whole when Draw returns.
  FlushSdl();
  // The surface and the list belong to others and may change or go after this call, so no pointer
  // to them is kept.
  target_ = {};
  list_ = nullptr;

  text_.EndFrame();
  if (bakery_) bakery_->EndFrame();
  // Advancing frame_ makes every stamp in baked_ stale. Released textures are looked for every
  // 60th frame, so they may stay cached a little longer than their source.
  if (++frame_ % 60 == 0) DropReleasedTextures();
}

std::shared_ptr<engine::Texture> SdlRenderer::Capture() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  auto shot = std::make_shared<engine::Texture>();
  shot->name = "screenshot";
  shot->width = w;
  shot->height = h;
  shot->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // RGBA32 means the bytes lie as R, G, B, A in memory whatever the machine's byte order, the
  // layout `rgba` is uploaded with.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->rgba.data(), w * 4) != 0) return nullptr;
  return shot;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) const {
  auto shot = Capture();
  if (!shot) {
    engine::Log::Error(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
    return false;
  }
  std::error_code ec;
  // A bare file name has no folder to create. An error here is not reported by itself: if the
  // folder is missing, writing the PNG fails and is logged.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The surface borrows the pixels of `shot` without copying, so `shot` must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(shot->rgba.data(), shot->width, shot->height, 32,
                                                            shot->width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!ok) engine::Log::Error("screenshot: cannot write " + file.string() + ": " + SDL_GetError());
  return ok;
}

}  // namespace sdl
