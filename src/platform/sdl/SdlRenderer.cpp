// Draw-list rendering. Vertices are converted to pixels once per frame; each mesh item then
// draws its index range with its texture and blend mode. Geometry is clipped to the canvas
// so nothing spills onto the bars.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace sdl {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_BlendMode ToSdl(engine::BlendMode mode) {
  return mode == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, u] : textures_) SDL_DestroyTexture(u.texture);
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* SdlRenderer::Upload(const std::shared_ptr<engine::Texture>& t) {
  auto it = textures_.find(t->id);
  if (it != textures_.end()) return it->second.texture;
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
  // A failed upload is remembered too, so the error is logged once.
  textures_[t->id] = {tex, t};
  return tex;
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

void SdlRenderer::Draw(const engine::DrawList& list, const Letterbox& box) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const engine::Vec2 canvasPixels = box.canvas * box.scale;
  const SDL_Rect canvas{static_cast<int>(std::lround(box.offset.x)), static_cast<int>(std::lround(box.offset.y)),
                        static_cast<int>(std::lround(canvasPixels.x)), static_cast<int>(std::lround(canvasPixels.y))};
  const engine::Color bg = list.clearColor;
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, &canvas);
  SDL_RenderSetClipRect(renderer_, &canvas);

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

  for (const engine::DrawItem& item : list.items) {
    if (item.kind == engine::DrawItem::Kind::Text) {
      if (item.textIndex < list.texts.size()) text_.Draw(list.texts[item.textIndex], box);
      continue;
    }
    if (item.indexCount == 0 || vertexCount == 0 ||
        static_cast<std::size_t>(item.firstIndex) + item.indexCount > indices_.size())
      continue;
    SDL_Texture* tex = item.texture ? Upload(item.texture) : nullptr;
    // Plain colour goes through a white texel: SDL's software path for untextured
    // axis-aligned quads ignores the additive blend mode.
    if (!tex) tex = White();
    SDL_SetTextureBlendMode(tex, ToSdl(item.blend));
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertexCount), indices_.data() + item.firstIndex,
                       static_cast<int>(item.indexCount));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  text_.EndFrame();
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
