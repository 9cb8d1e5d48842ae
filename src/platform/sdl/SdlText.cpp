// Layout: runs split into words at spaces (a word may mix bold and regular pieces), lines
// filled greedily up to the rect's width, each line aligned inside the block and the block
// inside the rect. Glyphs are rendered white; colour and alpha come from texture modulation,
// so one cached texture serves every colour.
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"
#include "platform/soft/ColorBytes.h"

namespace sdl {
namespace {

// Draws text items through a cache of ready-made textures. Draw and Bounds both go through Layout,
// which builds a key, has Render make the texture when the key is new, and places the result in
// the item's rect. Render gets its fonts from Font, which opens them by weight and size on first
// use. Layout and Open stamp entries with the current frame number; EndFrame advances that number
// and evicts by age, so it has to run once per frame, after drawing. SetFonts empties both caches
// and has to come before the first text that should appear.
constexpr std::int64_t kTextureKeepFrames = 90;
constexpr std::int64_t kFontKeepFrames = 600;
// Not a hard limit: above it EndFrame drops whatever the frame just ended did not use, so 600
// texts used in one frame all stay.
constexpr std::size_t kMaxTextures = 512;

struct Piece {
  std::string text;
  bool bold = false;
  int width = 0;
};

struct Word {
  std::vector<Piece> pieces;
  int width = 0;
  int spaceBefore = 0;       // width of the spaces between it and the previous word
  bool breakBefore = false;  // a newline came before it
};

struct Line {
  std::vector<std::pair<int, const Piece*>> placed;  // x, piece
  int width = 0;
};

// Both helpers rely on anchors numbered row by row, three to a row: value 5 gives 5 % 3 = 2,
// right, and 5 / 3 = 1, middle.
int HorizontalAlign(engine::TextAnchor a) {  // 0 left, 1 centre, 2 right
  return static_cast<int>(a) % 3;
}
int VerticalAlign(engine::TextAnchor a) {  // 0 upper, 1 middle, 2 lower
  return static_cast<int>(a) / 3;
}

// Holds what shapes the texture. Horizontal alignment is in it because lines are shifted inside
// the texture; vertical alignment and colour are left out because they matter only when it is
// placed and drawn. The byte before each run keeps bold and regular text of the same content
// apart.
std::string CacheKey(const engine::TextItem& t, int pixels, int wrapWidth) {
  std::string key =
      std::to_string(pixels) + '|' + std::to_string(wrapWidth) + '|' + std::to_string(HorizontalAlign(t.anchor));
  for (const auto& run : t.runs) {
    key += run.bold ? '\x02' : '\x01';
    key += run.text;
  }
  return key;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) engine::Log::Error(std::string("text: TTF_Init failed: ") + TTF_GetError());
}

SdlText::~SdlText() {
  for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
}

void SdlText::SetFonts(const engine::Resources& resources) {
  for (const auto& [cached, font] : fonts_)
    if (font.font) TTF_CloseFont(font.font);
  fonts_.clear();
  // The key does not name the font file, so textures made from the old faces would still be found
  // and drawn if they stayed.
  for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
  cache_.clear();
  for (int bold = 0; bold < 2; ++bold) faces_[bold] = {resources.Resolve(bold ? kBoldFont : kRegularFont, {".ttf"})};
}

TTF_Font* SdlText::Open(bool bold, int pixels) {
  Face& face = faces_[bold ? 1 : 0];
  if (face.broken) return nullptr;
  const std::string name = std::string(bold ? kBoldFont : kRegularFont) + ".ttf";
  if (!face.file) {
    face.broken = true;
    engine::Log::Error("text: no font " + name + " among the resources; text goes without it");
    return nullptr;
  }
  FontSlot& slot = fonts_[{bold, pixels}];
  slot.lastUsed = frame_;
  if (!slot.font) {
    slot.font = TTF_OpenFont(face.file->c_str(), pixels);
    if (!slot.font) {
      // One failed size marks the whole face, so later calls return early and the error is logged
      // once. The slot made above is erased so that no entry keeps a null font.
      face.broken = true;
      fonts_.erase({bold, pixels});
      engine::Log::Error("text: cannot open font " + name + " (" + face.file->string() + "): " + TTF_GetError() +
                         "; text goes without it");
      return nullptr;
    }
  }
  return slot.font;
}

TTF_Font* SdlText::Font(bool bold, int pixels) {
  if (TTF_Font* font = Open(bold, pixels)) return font;
  return Open(!bold, pixels);
}

SdlText::Cached SdlText::Render(const engine::TextItem& t, int pixels, int wrapWidth) {
  TTF_Font* regular = Font(false, pixels);
  TTF_Font* bold = Font(true, pixels);
  if (!regular || !bold) return {};
  auto measure = [&](const std::string& s, bool isBold) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(isBold ? bold : regular, s.c_str(), &w, &h);
    return w;
  };

  // Words: pieces between spaces and newlines.
  std::vector<Word> words(1);
  int pendingSpace = 0;
  for (const auto& run : t.runs) {
    std::size_t i = 0;
    while (i < run.text.size()) {
      const char c = run.text[i];
      if (c == ' ' || c == '\n') {
        // A word that is still empty is reused, so repeated spaces only widen the gap. One opened
        // by a newline is not, which keeps blank lines: a, two newlines and b give three words,
        // the middle one empty, and so three lines.
        if (!words.back().pieces.empty() || words.back().breakBefore) words.emplace_back();
        if (c == '\n') {
          words.back().breakBefore = true;
          pendingSpace = 0;
        } else {
          pendingSpace += measure(" ", run.bold);
        }
        ++i;
        continue;
      }
      const std::size_t end = run.text.find_first_of(" \n", i);
      Piece p{run.text.substr(i, end - i), run.bold, 0};
      p.width = measure(p.text, p.bold);
      Word& w = words.back();
      if (w.pieces.empty()) w.spaceBefore = pendingSpace;
      pendingSpace = 0;
      w.width += p.width;
      w.pieces.push_back(std::move(p));
      i = end == std::string::npos ? run.text.size() : end;
    }
  }

  std::vector<Line> lines(1);
  for (const Word& w : words) {
    Line* line = w.breakBefore ? &lines.emplace_back() : &lines.back();
    if (w.pieces.empty()) continue;
    int x = line->placed.empty() ? 0 : line->width + w.spaceBefore;
    // With a limit of 100, a line of 60, a space of 5 and a word of 40 reach 105, so the word
    // starts a new line at 0 and the space is dropped. A word wider than the limit stays whole on
    // its own line and sticks out.
    if (!line->placed.empty() && x + w.width > wrapWidth) {
      line = &lines.emplace_back();
      x = 0;
    }
    for (const Piece& p : w.pieces) {
      line->placed.push_back({x, &p});
      x += p.width;
    }
    line->width = x;
  }

  int blockWidth = 0;
  for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
  const int lineSkip = TTF_FontLineSkip(regular);
  const int blockHeight = lineSkip * static_cast<int>(lines.size());
  if (blockWidth <= 0 || blockHeight <= 0) return {};

  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth, blockHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return {};
  const int align = HorizontalAlign(t.anchor);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const int lineX = align == 0 ? 0 : align == 1 ? (blockWidth - l.width) / 2 : blockWidth - l.width;
    for (const auto& [x, piece] : l.placed) {
      SDL_Surface* glyphs =
          TTF_RenderUTF8_Blended(piece->bold ? bold : regular, piece->text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!glyphs) continue;
      // Pieces never overlap, so a plain copy keeps the glyphs' own alpha.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect dst{lineX + x, static_cast<int>(li) * lineSkip, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, block, &dst);
      SDL_FreeSurface(glyphs);
    }
  }
  Cached c;
  c.texture = SDL_CreateTextureFromSurface(renderer_, block);
  c.width = blockWidth;
  c.height = blockHeight;
  SDL_FreeSurface(block);
  if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  return c;
}

SdlText::Cached* SdlText::Layout(const engine::TextItem& t, const soft::Letterbox& box, SDL_Rect& dst) {
  if (t.runs.empty() || t.fontSize <= 0 || t.color.a <= 0) return nullptr;
  const int pixels = std::clamp(static_cast<int>(std::lround(t.fontSize * box.scale)), 1, 2048);
  const int wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::lround(t.rect.w * box.scale)))
                               : std::numeric_limits<int>::max();
  const std::string key = CacheKey(t, pixels, wrapWidth);
  auto it = cache_.find(key);
  // An empty result is stored too, so text that has no width or cannot be rendered is not tried
  // again each frame while its entry lives.
  if (it == cache_.end()) it = cache_.emplace(key, Render(t, pixels, wrapWidth)).first;
  Cached& c = it->second;
  c.lastUsed = frame_;
  if (!c.texture) return nullptr;

  const engine::Vec2 topLeft = box.ToPixels({t.rect.x, t.rect.y});
  const engine::Vec2 size = engine::Vec2(t.rect.w, t.rect.h) * box.scale;
  const float freeX = size.x - static_cast<float>(c.width);
  const float freeY = size.y - static_cast<float>(c.height);
  const int h = HorizontalAlign(t.anchor), v = VerticalAlign(t.anchor);
  // h and v count halves of the free space: with 80 pixels free, 0, 1 and 2 shift by 0, 40 and 80.
  // Free space is negative when the text is larger than the rect, and centred text then spills
  // over both sides.
  dst = {static_cast<int>(std::lround(topLeft.x + freeX * 0.5f * static_cast<float>(h))),
         static_cast<int>(std::lround(topLeft.y + freeY * 0.5f * static_cast<float>(v))), c.width, c.height};
  return &c;
}

std::optional<soft::PixelRect> SdlText::Bounds(const engine::TextItem& t, const soft::Letterbox& box) {
  SDL_Rect dst{};
  if (!Layout(t, box, dst)) return std::nullopt;
  return soft::PixelRect{dst.x, dst.y, dst.x + dst.w, dst.y + dst.h};
}

void SdlText::Draw(const engine::TextItem& t, const soft::Letterbox& box) {
  SDL_Rect dst{};
  Cached* c = Layout(t, box, dst);
  if (!c) return;
  SDL_SetTextureColorMod(c->texture, soft::Byte(t.color.r), soft::Byte(t.color.g), soft::Byte(t.color.b));
  SDL_SetTextureAlphaMod(c->texture, soft::Byte(t.color.a));
  SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void SdlText::EndFrame() {
  ++frame_;
  const bool full = cache_.size() > kMaxTextures;
  for (auto it = cache_.begin(); it != cache_.end();) {
    const std::int64_t age = frame_ - it->second.lastUsed;
    // frame_ has already moved on, so an entry used in the frame just ended has age 1 and survives
    // even a full cache.
    if (age > kTextureKeepFrames || (full && age > 1)) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // Rendering refreshes a font but drawing from a cached texture does not, so a font may close
    // while its textures live on.
    if (frame_ - it->second.lastUsed > kFontKeepFrames) {
      if (it->second.font) TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sdl
