// svg_preview: rasterises the sprite SVGs with SDL2_image exactly as the app loads them
// (IMG_LoadSizedSVG_RW at the drawn size) and composes them into PNGs to judge the look.
// Leans on SDL's offscreen video driver and a software renderer; no window is opened.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where each part sits on the 1080x1920 canvas (y down) with the lighter closed; these mirror
// assets/sprites/README.md. The pivot is in the sprite's own units.
struct Part {
  const char* file;  // relative to the sprites folder; "%s" is replaced by the skin
  // Top-left corner and size in canvas units. DrawPart scales the pivot by the same factor as w
  // and h, so one sprite unit has to equal one canvas unit here.
  float x, y, w, h;
  float pivotX, pivotY;
};

constexpr Part kBackground{"scene/background.svg", 0, 0, 1080, 1920, 0, 0};
constexpr Part kShadow{"scene/shadow.svg", 90, 1440, 600, 90, 300, 45};
// Hook, lid and hinge share one pivot on the canvas: 580+50, 150+480 and 608+22 all give x 630,
// and 900+100, 760+240 and 950+50 give y 1000. Moving one of them means moving all three, or the
// lid swings off its hinge.
constexpr Part kHook{"lighter/hook.svg", 580, 900, 60, 110, 50, 100};
constexpr Part kChimneyBack{"lighter/chimney_back.svg", 170, 790, 300, 210, 0, 0};
constexpr Part kWick{"lighter/wick.svg", 298, 800, 44, 96, 22, 8};
constexpr Part kChimney{"lighter/chimney.svg", 170, 780, 420, 220, 0, 0};
constexpr Part kWheel{"lighter/wheel.svg", 480, 820, 120, 120, 60, 60};
constexpr Part kBody{"lighter/body_%s.svg", 150, 1000, 480, 480, 0, 0};
constexpr Part kLid{"lighter/lid_%s.svg", 150, 760, 480, 240, 480, 240};
constexpr Part kHinge{"lighter/hinge.svg", 608, 950, 44, 100, 22, 50};
// The four flame layers pivot on the wick's own pivot, (320, 808): 210+110 and 408+400 here,
// 298+22 and 800+8 for kWick. Scaling a layer therefore keeps its base on the wick.
constexpr Part kFlameOuter{"fx/flame_outer.svg", 210, 408, 220, 420, 110, 400};
constexpr Part kFlameCore{"fx/flame_core.svg", 260, 548, 120, 270, 60, 260};
constexpr Part kFlameRoot{"fx/flame_root.svg", 250, 648, 140, 180, 70, 160};
constexpr Part kFlameLick{"fx/flame_lick.svg", 275, 408, 90, 420, 45, 400};
constexpr Part kGlow{"fx/glow.svg", -30, 300, 700, 700, 350, 350};
constexpr Part kFlash{"fx/flash.svg", 444, 788, 192, 192, 96, 96};
// Placed at the origin so that Draw::dx and dy act as its position; the centre lands 16 units
// further right and down.
constexpr Part kSpark{"fx/spark.svg", 0, 0, 32, 32, 16, 16};

struct Options {
  std::string command;
  std::string out;
  std::string assets = LIGHTER_ASSETS_DIR;
  std::string skin = "chrome";
  float angle = 0;     // lid opening in degrees, clockwise on screen about the hinge
  bool flame = false;  // lit flame, glow and a few sparks
  // At 0.5 the 1080x1920 canvas becomes a 540x960 image.
  float scale = 0.5f;  // output pixels per canvas unit
  int cell = 220;      // contact sheet cell size in pixels
};

void Usage() {
  std::fprintf(stderr,
               "usage: svg_preview sheet OUT.png [--assets DIR] [--cell PX]\n"
               "       svg_preview lighter OUT.png [--assets DIR] [--skin NAME] [--angle DEG]\n"
               "                   [--flame] [--scale S]\n"
               "       svg_preview skins OUT.png [--assets DIR] [--scale S]\n");
}

// Accepts the text only if all of it is one finite number, so "", "12px", "nan" and "inf" fail. On
// failure out is left untouched.
bool ParseFloat(const char* text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads the command and output path by position, then the options; a repeated option takes its
// last value. Options are not matched to the command, so --cell is accepted and has no effect with
// "lighter".
bool Parse(int argc, char** argv, Options& o) {
  if (argc < 3) return false;
  o.command = argv[1];
  o.out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    float v = 0;
    if (a == "--flame") {
      o.flame = true;
    } else if (a == "--assets" && hasValue) {
      o.assets = argv[++i];
    } else if (a == "--skin" && hasValue) {
      o.skin = argv[++i];
    } else if (a == "--angle" && hasValue && ParseFloat(argv[i + 1], v)) {
      // The index moves past the value only once it has been accepted. A malformed or out-of-range
      // value falls through to the last branch, which names the option itself in the message.
      o.angle = v;
      ++i;
    } else if (a == "--scale" && hasValue && ParseFloat(argv[i + 1], v) && v > 0.05f && v <= 4) {
      o.scale = v;
      ++i;
    } else if (a == "--cell" && hasValue && ParseFloat(argv[i + 1], v) && v >= 32 && v <= 1024) {
      // The range is tested before the fraction is cut off: 220.9 becomes 220, while 1024.5 is
      // refused.
      o.cell = static_cast<int>(v);
      ++i;
    } else {
      std::fprintf(stderr, "svg_preview: bad argument '%s'\n", a.c_str());
      return false;
    }
  }
  return o.command == "sheet" || o.command == "lighter" || o.command == "skins";
}

// Rasterises one SVG at the given pixel size; null (with a message) when it cannot.
SDL_Texture* LoadSvg(SDL_Renderer* r, const fs::path& path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "svg_preview: cannot open %s: %s\n", path.string().c_str(), SDL_GetError());
    return nullptr;
  }
  // SDL_image takes a zero width or height as "derive it from the aspect ratio", so sizes are held
  // to at least 1.
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(w, 1), std::max(h, 1));
  // The loader leaves the stream open, so it is closed here, ahead of the check, to cover success
  // and failure alike.
  SDL_RWclose(rw);
  if (!s) {
    std::fprintf(stderr, "svg_preview: cannot rasterise %s: %s\n", path.string().c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return t;
}

// Owns a surface and the software renderer that draws into it. Copying is disabled because two
// copies would free the same pair.
struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;

  Canvas(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Canvas() {
    // The renderer goes first, since it still refers to the surface.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // The renderer is only created when the surface exists, so this one test covers both failures.
  bool Ok() const { return renderer != nullptr; }

  bool Save(const std::string& out) {
    // SDL may hold draw calls in a queue; presenting flushes them into the surface, and without it
    // the PNG could lack the latest ones.
    SDL_RenderPresent(renderer);
    if (IMG_SavePNG(surface, out.c_str()) != 0) {
      std::fprintf(stderr, "svg_preview: cannot write %s: %s\n", out.c_str(), IMG_GetError());
      return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), surface->w, surface->h);
    return true;
  }
};

// Per-draw adjustments to a Part; the defaults draw it unchanged. Callers use designated
// initialisers, which must follow the declaration order, so reordering these fields breaks them.
struct Draw {
  float angle = 0;  // degrees, clockwise on screen, about the part's pivot
  // Shift in canvas units, not affected by size.
  float dx = 0, dy = 0;
  float size = 1;  // uniform scale about the pivot
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 alpha = 255;
};

// Plain text replacement of the first "%s": "lighter/body_%s.svg" with "brass" gives
// "lighter/body_brass.svg". A pattern without it comes back as is, so those parts look the same
// for every skin.
std::string SkinFile(const char* pattern, const std::string& skin) {
  std::string s = pattern;
  const auto at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, skin);
  return s;
}

// Draws a part at its place on the canvas; a part that fails to load is reported and skipped.
bool DrawPart(Canvas& c, const Options& o, const Part& p, const Draw& d = {}) {
  // Size and pivot use this combined factor, while the position on the canvas uses o.scale alone.
  // The SVG is rasterised at its final size rather than stretched afterwards.
  const float k = o.scale * d.size;
  const int w = static_cast<int>(std::lround(p.w * k));
  const int h = static_cast<int>(std::lround(p.h * k));
  SDL_Texture* t = LoadSvg(c.renderer, fs::path(o.assets) / "sprites" / SkinFile(p.file, o.skin), w, h);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, d.blend);
  SDL_SetTextureAlphaMod(t, d.alpha);
  // Keep the pivot where it is on the canvas while the part scales about it.
  const float pivotCanvasX = p.x + p.pivotX + d.dx;
  const float pivotCanvasY = p.y + p.pivotY + d.dy;
  // For kGlow with dy 210, size 0.4 and scale 0.5, k is 0.2 and the pivot sits at (320, 860), or
  // pixel (160, 430). Subtracting 350*0.2 = 70 puts the 140-pixel square at (90, 360), still
  // centred on that pixel.
  const SDL_FRect dst{pivotCanvasX * o.scale - p.pivotX * k, pivotCanvasY * o.scale - p.pivotY * k,
                      static_cast<float>(w), static_cast<float>(h)};
  // SDL wants the rotation centre relative to the corner of dst, not to the canvas.
  const SDL_FPoint pivot{p.pivotX * k, p.pivotY * k};
  SDL_RenderCopyExF(c.renderer, t, nullptr, &dst, d.angle, &pivot, SDL_FLIP_NONE);
  SDL_DestroyTexture(t);
  return true;
}

// Paints back to front, so the order of the calls decides what covers what. Using &= instead of &&
// keeps drawing after a part fails: the PNG is still written, but the result is 1.
int ComposeLighter(const Options& o) {
  Canvas c(static_cast<int>(std::lround(1080 * o.scale)), static_cast<int>(std::lround(1920 * o.scale)));
  if (!c.Ok()) return 1;
  // Drives the hook only: 60 degrees gives 0.5, and past 120 it stays at 1 while the lid goes on
  // turning by the raw angle.
  const float openFraction = std::clamp(o.angle / 120.0f, 0.0f, 1.0f);
  const Draw additive{.blend = SDL_BLENDMODE_ADD};
  bool ok = DrawPart(c, o, kBackground);
  if (o.flame) ok &= DrawPart(c, o, kGlow, {.size = 1.4f, .blend = SDL_BLENDMODE_ADD, .alpha = 150});
  ok &= DrawPart(c, o, kShadow);
  // The hook turns against the lid and tucks into the body as the lid closes.
  ok &= DrawPart(c, o, kHook, {.angle = -(1 - openFraction) * 120});
  ok &= DrawPart(c, o, kChimneyBack);
  ok &= DrawPart(c, o, kWick);
  if (o.flame) {
    ok &= DrawPart(c, o, kFlameRoot);
    // The root is blended normally and these layers add their light on top of it, so they have to
    // come after it.
    ok &= DrawPart(c, o, kFlameOuter, additive);
    ok &= DrawPart(c, o, kFlameLick, additive);
    ok &= DrawPart(c, o, kFlameCore, additive);
    // Light inside the chimney, seen through its holes.
    ok &= DrawPart(c, o, kGlow, {.dy = 210, .size = 0.4f, .blend = SDL_BLENDMODE_ADD, .alpha = 220});
  }
  ok &= DrawPart(c, o, kChimney);
  ok &= DrawPart(c, o, kWheel, {.angle = 17});
  ok &= DrawPart(c, o, kBody);
  // A faint glow laid over the finished body as spilled light. It precedes the lid and hinge,
  // which therefore stay unlit by it.
  if (o.flame) ok &= DrawPart(c, o, kGlow, {.dy = 200, .blend = SDL_BLENDMODE_ADD, .alpha = 70});
  ok &= DrawPart(c, o, kLid, {.angle = o.angle});
  ok &= DrawPart(c, o, kHinge);
  if (o.flame) {
    ok &= DrawPart(c, o, kFlash, {.size = 0.6f, .blend = SDL_BLENDMODE_ADD, .alpha = 120});
    const float sparks[][2] = {{490, 930}, {460, 960}, {515, 990}, {440, 1010}, {550, 965}, {470, 1050}};
    for (const auto& s : sparks) {
      ok &= DrawPart(c, o, kSpark, {.dx = s[0], .dy = s[1], .size = 0.8f, .blend = SDL_BLENDMODE_ADD});
    }
  }
  if (!c.Save(o.out)) return 1;
  return ok ? 0 : 1;
}

// Every skin side by side, closed, on the dark backdrop: one cell of 520 x 800 canvas units each.
int SkinStrip(const Options& o) {
  // Each name needs both a body and a lid sprite; the strip's width follows from the length of
  // this list.
  const char* skins[] = {"chrome", "black", "brass", "engraved", "enamel", "carbon", "copper", "turquoise"};
  const int count = static_cast<int>(std::size(skins));
  // left and top are the canvas point that maps to a cell's corner. The body at x 150 starts 20
  // units into its cell and, being 480 wide, leaves 20 on the right.
  const float cellW = 520, cellH = 800, left = 130, top = 720;
  Canvas c(static_cast<int>(std::lround(count * cellW * o.scale)), static_cast<int>(std::lround(cellH * o.scale)));
  if (!c.Ok()) return 1;
  SDL_SetRenderDrawColor(c.renderer, 22, 15, 11, 255);
  SDL_RenderClear(c.renderer);
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    Options skinned = o;
    skinned.skin = skins[i];
    // For i = 2 this is 1040 - 130 = 910, which moves the body from x 150 to 1060, 20 units inside
    // the cell that starts at 1040.
    const float dx = static_cast<float>(i) * cellW - left;
    ok &= DrawPart(c, skinned, kShadow, {.dx = dx, .dy = -top});
    ok &= DrawPart(c, skinned, kBody, {.dx = dx, .dy = -top});
    ok &= DrawPart(c, skinned, kLid, {.dx = dx, .dy = -top});
    ok &= DrawPart(c, skinned, kHinge, {.dx = dx, .dy = -top});
  }
  if (!c.Save(o.out)) return 1;
  return ok ? 0 : 1;
}

// Lays out every .svg below the sprites folder in a six-column grid, each fitted to its cell, and
// prints which file is where.
int ContactSheet(const Options& o) {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path root = fs::path(o.assets) / "sprites";
  // The error_code overloads make a missing or unreadable folder end the loop with ec set instead
  // of throwing.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".svg") files.push_back(it->path());
  }
  if (ec || files.empty()) {
    std::fprintf(stderr, "svg_preview: no SVG files under %s\n", root.string().c_str());
    return 1;
  }
  // Directory iteration has no defined order; sorting keeps cell positions repeatable between
  // runs.
  std::sort(files.begin(), files.end());
  const int columns = 6;
  // Rounds up so a partly filled last row still counts: 13 files give (13 + 5) / 6 = 3 rows.
  const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
  Canvas c(columns * o.cell, rows * o.cell);
  if (!c.Ok()) return 1;
  SDL_SetRenderDrawColor(c.renderer, 40, 40, 44, 255);
  SDL_RenderClear(c.renderer);
  bool ok = true;
  for (size_t i = 0; i < files.size(); ++i) {
    const int col = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    // A checker behind each cell shows what is transparent.
    const int q = o.cell / 8;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Uint8 g = ((x + y) % 2) ? 52 : 64;
        SDL_SetRenderDrawColor(c.renderer, g, g, g + 4, 255);
        const SDL_Rect cellRect{col * o.cell + x * q, row * o.cell + y * q, q, q};
        SDL_RenderFillRect(c.renderer, &cellRect);
      }
    }
    // Leaves a margin of 6 pixels on each side; the smallest cell, 32, still gives 20.
    const int inner = o.cell - 12;
    SDL_Texture* t = LoadSvg(c.renderer, files[i], inner, inner);
    if (!t) {
      ok = false;
      continue;
    }
    int tw = 0, th = 0;
    // The raster may not fill the square asked for, so its real size is read back for centring:
    // 208x104 in a 220 cell is offset by 6 and 58.
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const SDL_Rect dst{col * o.cell + (o.cell - tw) / 2, row * o.cell + (o.cell - th) / 2, tw, th};
    SDL_RenderCopy(c.renderer, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    std::printf("%2zu (row %d, col %d): %s\n", i, row, col, fs::relative(files[i], root).string().c_str());
  }
  if (!c.Save(o.out)) return 1;
  return ok ? 0 : 1;
}

}  // namespace

// Exit codes: 0 when everything was drawn and saved, 1 when something failed, 2 for a bad command
// line.
int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    Usage();
    return 2;
  }
  // Must precede SDL_Init, which is where the video driver is chosen.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Selects linear filtering, which smooths the rotated parts. SDL reads it when a texture is
  // created, so it has to be set before any load.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "svg_preview: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "svg_preview: IMG_Init: %s\n", IMG_GetError());
  }
  // Parse has let only three commands through, so the last branch is "lighter". The Canvas lives
  // inside these calls and is destroyed before SDL_Quit.
  const int rc = o.command == "sheet" ? ContactSheet(o) : o.command == "skins" ? SkinStrip(o) : ComposeLighter(o);
  IMG_Quit();
  SDL_Quit();
  return rc;
}
