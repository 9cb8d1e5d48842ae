// Text items drawn with SDL2_ttf: DejaVu Sans with bold runs inline, word wrap inside the
// item's rect, anchor alignment, sizes in canvas units scaled by the letterbox. Rendered
// lines are cached as textures keyed by content and pixel size; unused ones are evicted.
// The two faces are font resources ("fonts/DejaVuSans.ttf") found through the assets roots.
// Borrows the SDL_Renderer, which must outlive it; owns its fonts and textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/engine/render/DrawList.h"
#include "platform/soft/Letterbox.h"
#include "platform/soft/PixelRect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Resources;
}

namespace sdl {

class SdlText {
 public:
  // The faces' resource paths, without the extension.
  static constexpr const char* kRegularFont = "fonts/DejaVuSans";
  static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold";

  explicit SdlText(SDL_Renderer* renderer);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // Finds the two faces through `resources` (read now, not kept). Until then, and for a face
  // that is missing or does not open, text is drawn with the other face, or not at all when
  // both are gone; each missing face is logged once, by name.
  void SetFonts(const engine::Resources& resources);

  void Draw(const engine::TextItem& text, const soft::Letterbox& box);
  // The pixels Draw would cover; nothing when it draws nothing.
  std::optional<soft::PixelRect> Bounds(const engine::TextItem& text, const soft::Letterbox& box);
  // Drops textures and fonts not used for a while; call once per frame.
  void EndFrame();
  std::size_t CachedTextures() const { return cache_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
  };
  struct FontSlot {
    TTF_Font* font = nullptr;
    std::int64_t lastUsed = 0;
  };
  struct Face {
    std::optional<std::filesystem::path> file;
    bool broken = false;  // missing or unreadable, and logged
  };

  // The rendered text and where it goes; null when nothing is drawn.
  Cached* Layout(const engine::TextItem& text, const soft::Letterbox& box, SDL_Rect& dst);
  // The face asked for, else the other one; null when neither opens.
  TTF_Font* Font(bool bold, int pixels);
  TTF_Font* Open(bool bold, int pixels);
  Cached Render(const engine::TextItem& text, int pixels, int wrapWidth);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Cached> cache_;
  std::map<std::pair<bool, int>, FontSlot> fonts_;
  std::int64_t frame_ = 0;
  Face faces_[2];  // regular, bold
};

}  // namespace sdl
