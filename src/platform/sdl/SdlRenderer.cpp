// Draw-list rendering. Vertices are converted to pixels once per frame; each mesh item then
// draws its index range with its texture and blend mode. Geometry is clipped to the canvas
// so nothing spills onto the bars.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/sdl/ColorBytes.h"
#include "platform/sdl/SpriteBakery.h"

namespace sdl {
namespace {

SDL_BlendMode ToSdl(engine::BlendMode mode) {
  return mode == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  // GPU back buffers are undefined after a present; the software target keeps its pixels.
  partial_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (partial_) bakery_ = std::make_unique<SpriteBakery>(renderer_);
}

SdlRenderer::~SdlRenderer() {
  DropBase();
  for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::Upload(const std::shared_ptr<engine::Texture>& t, bool* opaqueOut) {
  auto it = textures_.find(t->id);
  if (it != textures_.end()) {
    if (opaqueOut) *opaqueOut = it->second.opaque;
    return it->second.texture;
  }
  SDL_Texture* tex = nullptr;
  const std::size_t need = static_cast<std::size_t>(std::max(t->width, 0)) * static_cast<std::size_t>(std::max(t->height, 0)) * 4;
  if (t->width <= 0 || t->height <= 0 || t->rgba.size() < need) {
    engine::Log::Error("renderer: texture '" + t->name + "' has no pixels for its size " + std::to_string(t->width) +
                       "x" + std::to_string(t->height) + "; drawn untextured");
  } else {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width, t->height);
    if (tex) {
      SDL_UpdateTexture(tex, nullptr, t->rgba.data(), t->width * 4);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    } else {
      engine::Log::Error("renderer: cannot upload texture '" + t->name + "': " + SDL_GetError());
    }
  }
  bool opaque = tex != nullptr;
  for (std::size_t i = 3; opaque && i < need; i += 4) opaque = t->rgba[i] == 255;
  // A failed upload is remembered too, so the error is logged once.
  textures_[t->id] = {tex, t, opaque};
  if (opaqueOut) *opaqueOut = opaque;
  return tex;
}

// Opaque plain colour blends to itself; SDL's software fill has no shortcut for that, and
// blending every pixel of a full-screen panel costs several times a plain fill.
bool SdlRenderer::Opaque(std::uint32_t first, std::uint32_t count) const {
  for (std::uint32_t i = first; i < first + count; ++i)
    if (vertices_[static_cast<std::size_t>(indices_[i])].color.a != 255) return false;
  return true;
}

// Two triangles at `first` that make an axis-aligned rectangle of one colour: SDL draws those
// faster as a filled rect, and its own geometry shortcut for them drops additive blending.
std::optional<SDL_FRect> SdlRenderer::PlainRect(std::uint32_t first) const {
  const int* t = indices_.data() + first;
  // The triangles share two corners, which must be a diagonal; the other two are the rest.
  int shared[2], n = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 3; b < 6; ++b)
      if (t[a] == t[b] && n < 2) shared[n++] = t[a];
  if (n != 2) return std::nullopt;
  int other[2] = {-1, -1};
  for (int a = 0; a < 3; ++a)
    if (t[a] != shared[0] && t[a] != shared[1]) other[0] = t[a];
  for (int b = 3; b < 6; ++b)
    if (t[b] != shared[0] && t[b] != shared[1]) other[1] = t[b];
  if (other[0] < 0 || other[1] < 0 || other[0] == other[1]) return std::nullopt;
  const SDL_Vertex& p = vertices_[static_cast<std::size_t>(shared[0])];
  const SDL_Vertex& q = vertices_[static_cast<std::size_t>(shared[1])];
  const SDL_Vertex& u = vertices_[static_cast<std::size_t>(other[0])];
  const SDL_Vertex& v = vertices_[static_cast<std::size_t>(other[1])];
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!same(p.color, q.color) || !same(p.color, u.color) || !same(p.color, v.color)) return std::nullopt;
  // p and q opposite; u and v the two remaining corners, each sharing one coordinate with each.
  const bool corners = (u.position.x == p.position.x && u.position.y == q.position.y &&
                        v.position.x == q.position.x && v.position.y == p.position.y) ||
                       (u.position.x == q.position.x && u.position.y == p.position.y &&
                        v.position.x == p.position.x && v.position.y == q.position.y);
  if (!corners || p.position.x == q.position.x || p.position.y == q.position.y) return std::nullopt;
  const float x0 = std::min(p.position.x, q.position.x), y0 = std::min(p.position.y, q.position.y);
  return SDL_FRect{x0, y0, std::max(p.position.x, q.position.x) - x0, std::max(p.position.y, q.position.y) - y0};
}

void SdlRenderer::DrawTriangles(SDL_Texture* tex, engine::BlendMode blend, std::uint32_t first, std::uint32_t count,
                                bool opaqueTexture, std::uint64_t textureId) {
  if (count == 0) return;
  if (!tex && blend == engine::BlendMode::Additive) tex = White();
  if (tex) {
    // An opaque picture drawn at full alpha covers what is below: copying beats blending.
    const SDL_BlendMode mode = opaqueTexture && blend == engine::BlendMode::Alpha && Opaque(first, count)
                                   ? SDL_BLENDMODE_NONE
                                   : ToSdl(blend);
    if (bakery_ && textureId &&
        bakery_->Draw(tex, textureId, mode, vertices_, indices_.data() + first, static_cast<int>(count)))
      return;
    SDL_SetTextureBlendMode(tex, mode);
  } else
    SDL_SetRenderDrawBlendMode(renderer_,
                               blend == engine::BlendMode::Alpha && Opaque(first, count) ? SDL_BLENDMODE_NONE : ToSdl(blend));
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data() + first,
                     static_cast<int>(count));
}

void SdlRenderer::DrawMesh(const engine::DrawItem& item) {
  bool opaque = false;
  SDL_Texture* tex = item.texture ? Upload(item.texture, &opaque) : nullptr;
  const std::uint32_t end = item.firstIndex + item.indexCount;
  if (tex) return DrawTriangles(tex, item.blend, item.firstIndex, item.indexCount, opaque, item.texture->id);
  std::uint32_t pending = item.firstIndex;
  std::uint32_t i = item.firstIndex;
  while (i + 3 <= end) {
    const std::optional<SDL_FRect> rect = i + 6 <= end ? PlainRect(i) : std::nullopt;
    if (!rect) {
      i += 3;
      continue;
    }
    DrawTriangles(nullptr, item.blend, pending, i - pending);
    const SDL_Color c = vertices_[static_cast<std::size_t>(indices_[i])].color;
    SDL_SetRenderDrawBlendMode(renderer_, item.blend == engine::BlendMode::Alpha && c.a == 255 ? SDL_BLENDMODE_NONE
                                                                                              : ToSdl(item.blend));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &*rect);
    i += 6;
    pending = i;
  }
  DrawTriangles(nullptr, item.blend, pending, end - pending);
}

SDL_Texture* SdlRenderer::White() {
  if (!white_) {
    const Uint32 texel = 0xffffffff;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) SDL_UpdateTexture(white_, nullptr, &texel, 4);
  }
  return white_;
}

void SdlRenderer::DropReleasedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::Clear(const engine::DrawList& list, const Letterbox& box) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const PixelRect pixels = CanvasPixels(box);
  const SDL_Rect canvas{pixels.x0, pixels.y0, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0};
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (canvas.x > 0 || canvas.y > 0 || canvas.w < outW || canvas.h < outH) {  // bars to paint
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const engine::Color bg = list.clearColor;
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, &canvas);
  SDL_RenderSetClipRect(renderer_, &canvas);
}

void SdlRenderer::DropBase() {
  if (base_) SDL_DestroyTexture(base_);
  base_ = nullptr;
  baseCount_ = baseCandidate_ = 0;
}

void SdlRenderer::UpdateBase(const engine::DrawList& list, const Letterbox& box, std::size_t steadyPrefix) {
  if (base_) {
    if (steadyPrefix >= baseCount_) return;
    DropBase();
  }
  // A prefix must stand still for two frames running before it is worth compositing.
  const bool steady = steadyPrefix >= baseMinItems_ && steadyPrefix == baseCandidate_;
  baseCandidate_ = steadyPrefix;
  if (!steady) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_RGB888};
  base_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!base_ || SDL_SetRenderTarget(renderer_, base_) != 0) {
    DropBase();
    return;
  }
  Clear(list, box);
  for (std::size_t i = 0; i < steadyPrefix; ++i) DrawItem(list, list.items[i], box);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
  baseCount_ = steadyPrefix;
}

void SdlRenderer::DrawItem(const engine::DrawList& list, const engine::DrawItem& item, const Letterbox& box) {
  if (item.kind == engine::DrawItem::Kind::Text) {
    if (item.textIndex < list.texts.size()) text_.Draw(list.texts[item.textIndex], box);
    return;
  }
  if (item.indexCount == 0 || vertices_.empty() ||
      static_cast<std::size_t>(item.firstIndex) + item.indexCount > indices_.size())
    return;
  DrawMesh(item);
}

void SdlRenderer::Draw(const engine::DrawList& list, const Letterbox& box) {
  vertices_.resize(list.vertices.size());
  for (std::size_t i = 0; i < list.vertices.size(); ++i) {
    const engine::Vertex& v = list.vertices[i];
    const engine::Vec2 p = box.ToPixels(v.position);
    vertices_[i] = {{p.x, p.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}, {v.uv.x, v.uv.y}};
  }
  const auto vertexCount = static_cast<std::uint32_t>(list.vertices.size());
  indices_.resize(list.indices.size());
  for (std::size_t i = 0; i < list.indices.size(); ++i) {
    // An index past the vertices would be refused by SDL for the whole item; point it at 0.
    const std::uint32_t index = list.indices[i];
    indices_[i] = index < vertexCount ? static_cast<int>(index) : 0;
  }

  const RepaintPlanner::Plan* plan =
      partial_ ? &planner_.Next(list, box, [&](const engine::TextItem& t) { return text_.Bounds(t, box); }) : nullptr;
  lastPartial_ = plan && !plan->full;
  lastRepainted_ = static_cast<std::int64_t>(box.output.x * box.output.y);
  if (!lastPartial_) {
    DropBase();
    Clear(list, box);
    for (const engine::DrawItem& item : list.items) DrawItem(list, item, box);
  } else {
    UpdateBase(list, box, plan->steadyPrefix);
    // Each changed rectangle as a full repaint would leave it: background, then what covers it.
    const engine::Color bg = list.clearColor;
    lastRepainted_ = 0;
    for (const PixelRect& r : plan->rects) {
      lastRepainted_ += r.Area();
      const SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      SDL_RenderSetClipRect(renderer_, &clip);
      if (base_) {
        SDL_RenderCopy(renderer_, base_, &clip, &clip);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderFillRect(renderer_, &clip);
      }
      for (std::size_t i = base_ ? baseCount_ : 0; i < list.items.size(); ++i)
        if (plan->itemBounds[i].Intersects(r)) DrawItem(list, list.items[i], box);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  text_.EndFrame();
  if (bakery_) bakery_->EndFrame();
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
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(shot->rgba.data(), shot->width, shot->height, 32,
                                                            shot->width * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = surface && IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (surface) SDL_FreeSurface(surface);
  if (!ok) engine::Log::Error("screenshot: cannot write " + file.string() + ": " + SDL_GetError());
  return ok;
}

}  // namespace sdl
