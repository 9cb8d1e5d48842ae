// Draws an engine::DrawList with an SDL_Renderer: meshes through SDL_RenderGeometry, one call
// per draw item, textures uploaded on first use and cached by Texture::id until the texture
// is gone; text through SdlText; everything scaled from canvas units into the letterbox,
// black bars outside. On the software renderer, whose target keeps its picture, a frame
// repaints only what changed since the last (RepaintPlanner). Borrows the SDL_Renderer,
// which must outlive it. Texture pixels are taken as fixed once drawn: give changed pixels
// a new Texture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RepaintPlanner.h"
#include "platform/sdl/SdlText.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace sdl {

class SpriteBakery;

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws one frame into the renderer's target, leaving it as a full repaint would; does not
  // present.
  void Draw(const engine::DrawList& list, const Letterbox& box);
  // The target lost its picture (exposed, recreated): the next Draw repaints everything.
  void Invalidate() { planner_.Invalidate(); }
  // The target's pixels as they are now (call before present); null on failure.
  std::shared_ptr<engine::Texture> Capture() const;
  // Capture() written as PNG; creates the folder; false and a logged error on failure.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  std::size_t CachedTextures() const { return textures_.size(); }
  // Whether the last Draw repainted only what changed, and how many pixels it repainted.
  bool LastDrawPartial() const { return lastPartial_; }
  std::int64_t LastRepaintedPixels() const { return lastRepainted_; }
  SdlText& Text() { return text_; }

 private:
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<engine::Texture> source;
    bool opaque = false;  // every texel has full alpha
  };
  // The texture on the GPU side; `opaque`, when given, says whether every texel is opaque.
  SDL_Texture* Upload(const std::shared_ptr<engine::Texture>& texture, bool* opaque = nullptr);
  SDL_Texture* White();
  bool Opaque(std::uint32_t first, std::uint32_t count) const;
  std::optional<SDL_FRect> PlainRect(std::uint32_t first) const;
  // `textureId`, when not 0, lets the software renderer draw a textured item from a baked copy.
  void DrawTriangles(SDL_Texture* tex, engine::BlendMode blend, std::uint32_t first, std::uint32_t count,
                     bool opaqueTexture = false, std::uint64_t textureId = 0);
  void DrawMesh(const engine::DrawItem& item);
  void DrawItem(const engine::DrawList& list, const engine::DrawItem& item, const Letterbox& box);
  void Clear(const engine::DrawList& list, const Letterbox& box);
  void UpdateBase(const engine::DrawList& list, const Letterbox& box, std::size_t steadyPrefix);
  void DropBase();
  void DropReleasedTextures();

  SDL_Renderer* renderer_;
  SdlText text_;
  std::unordered_map<std::uint64_t, Uploaded> textures_;
  SDL_Texture* white_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::uint64_t frame_ = 0;
  // The software renderer's shortcuts: repaint only what changed, draw sprites from copies
  // made at their drawn size; null and unused on other renderers.
  bool partial_ = false;
  bool lastPartial_ = false;
  std::int64_t lastRepainted_ = 0;
  RepaintPlanner planner_;
  std::unique_ptr<SpriteBakery> bakery_;
  // The steady items at the bottom of the picture, composited once: a changed rectangle starts
  // from a copy of them. Made once the same leading items have stood for two frames.
  SDL_Texture* base_ = nullptr;
  std::size_t baseCount_ = 0;      // items composited in it
  std::size_t baseCandidate_ = 0;  // the steady prefix seen last frame, while there is no base
  std::size_t baseMinItems_ = 2;

};

}  // namespace sdl
