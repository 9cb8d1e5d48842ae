// Draws an engine::DrawList with an SDL_Renderer: meshes through SDL_RenderGeometry, one call
// per draw item, textures uploaded on first use and cached by Texture::id until the texture
// is gone; text through SdlText; everything scaled from canvas units into the letterbox,
// black bars outside. On the software renderer, whose target keeps its picture, meshes are
// drawn on the CPU straight into the window surface (SoftPixels) and a frame repaints only
// what changed since the last (RepaintPlanner). Borrows the SDL_Renderer, which must outlive
// it. Texture pixels are taken as fixed once drawn: give changed pixels a new Texture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/sdl/SdlText.h"
#include "platform/soft/Letterbox.h"
#include "platform/soft/RepaintPlanner.h"
#include "platform/soft/SoftPixels.h"
#include "platform/soft/SpriteBakery.h"

namespace sdl {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Draws one frame into the renderer's target, leaving it as a full repaint would; does not
  // present.
  void Draw(const engine::DrawList& list, const soft::Letterbox& box);
  // The target lost its picture (exposed, recreated): the next Draw repaints everything.
  void Invalidate() { planner_.Invalidate(); }
  // The target's pixels as they are now (call before present); null on failure.
  std::shared_ptr<engine::Texture> Capture() const;
  // Capture() written as PNG; creates the folder; false and a logged error on failure.
  bool SaveScreenshot(const std::filesystem::path& file) const;

  std::size_t CachedTextures() const { return textures_.size() + softTextures_.size(); }
  // Whether the last Draw repainted only what changed, and how many pixels it repainted.
  bool LastDrawPartial() const { return lastPartial_; }
  std::int64_t LastRepaintedPixels() const { return lastRepainted_; }
  // The rectangles the last Draw repainted when it repainted only what changed (none: nothing
  // did); empty after a whole repaint too, so ask LastDrawPartial first.
  const std::vector<soft::PixelRect>& LastRepaintedRects() const { return lastRects_; }
  SdlText& Text() { return text_; }

 private:
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<engine::Texture> source;
  };
  // A texture's texels for drawing on the CPU, and its halvings as they are asked for;
  // levels[0].image.pixels is null when it has none. Level 0 reads the texture's own
  // premultiplied pixels (the texture is turned into that form), so no second copy is kept.
  struct SoftTexture {
    struct Level {
      std::vector<std::uint32_t> pixels;  // empty for level 0
      soft::Image image;
    };
    std::weak_ptr<engine::Texture> source;
    std::vector<Level> levels;
    bool opaque = false;  // every texel has full alpha
    // The texture halved `n` times, or as often as it halves.
    const soft::Image& Reduced(int n);
  };
  // The GPU side's copy of a texture, or the CPU side's; null when it has no pixels.
  SDL_Texture* Upload(const std::shared_ptr<engine::Texture>& texture);
  SoftTexture& SoftImage(const std::shared_ptr<engine::Texture>& texture);
  SDL_Texture* White();
  const soft::SpriteBakery::Sprite* Baked(const engine::DrawItem& item, const soft::Image& image, const int* indices,
                                          std::uint32_t count);
  std::optional<SDL_FRect> PlainRect(std::uint32_t first) const;
  bool Opaque(std::uint32_t first, std::uint32_t count) const;
  void DrawTriangles(const engine::DrawItem& item, std::uint32_t first, std::uint32_t count);
  void FillRect(engine::BlendMode blend, soft::Color color, const SDL_FRect& rect);
  void DrawMesh(const engine::DrawItem& item);
  void DrawItem(const engine::DrawList& list, const engine::DrawItem& item, const soft::Letterbox& box);
  void Clear(const engine::DrawList& list, const soft::Letterbox& box);
  void SetClip(const soft::PixelRect& clip);
  // The window surface, when this frame can be drawn into it on the CPU.
  soft::Target WindowPixels() const;
  // SDL's queued drawing done, before the CPU writes pixels after it.
  void FlushSdl();
  void UpdateBase(const engine::DrawList& list, const soft::Letterbox& box, const std::vector<std::size_t>& order,
                  std::size_t steadyPrefix);
  void DropBase();
  void DropReleasedTextures();

  SDL_Renderer* renderer_;
  SdlText text_;
  std::unordered_map<std::uint64_t, Uploaded> textures_;
  std::unordered_map<std::uint64_t, SoftTexture> softTextures_;
  SDL_Texture* white_ = nullptr;
  std::vector<soft::Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<soft::Vertex> gpuVertices_;  // one mesh as SDL's GPU path takes it
  std::vector<int> gpuIndices_;
  bool geometryFailureLogged_ = false;
  std::uint64_t frame_ = 0;
  // The software renderer's way: this frame's pixels are drawn on the CPU, straight into the
  // window surface (`target_`), repainting only what changed; text alone goes through SDL.
  // Unused on other renderers.
  bool software_ = false;
  soft::Target target_;
  bool sdlQueued_ = false;  // SDL has drawing not yet in the pixels
  bool lastPartial_ = false;
  std::int64_t lastRepainted_ = 0;
  std::vector<soft::PixelRect> lastRects_;
  soft::RepaintPlanner planner_;
  std::unique_ptr<soft::SpriteBakery> bakery_;
  // The bakery's answer per item of the list being drawn (`list_`), for frame `frame` - 1.
  struct BakedItem {
    std::uint64_t frame = 0;
    const soft::SpriteBakery::Sprite* sprite = nullptr;
  };
  std::vector<BakedItem> baked_;
  const engine::DrawList* list_ = nullptr;
  // The steady items at the bottom of the picture, composited once: a changed rectangle starts
  // from a copy of them. Made once the same leading items have stood for two frames.
  std::vector<std::uint32_t> base_;
  int baseStride_ = 0;
  std::size_t baseCount_ = 0;      // items composited in it
  std::size_t baseCandidate_ = 0;  // the steady prefix seen last frame, while there is no base
  std::size_t baseMinItems_ = 2;
  // Per item of the list being drawn: a backdrop, drawn out to the window's edges.
  std::vector<bool> backdrop_;
  // Whole-frame drawing clips each item to the canvas, or a backdrop to the window; a
  // partial repaint clips to its rectangle.
  bool clipByItem_ = false;
  soft::PixelRect canvasClip_, windowClip_;
};

}  // namespace sdl
