// Sprites kept ready at the size and turn they are drawn at, for the software renderer: there
// a scaled or turned texture is resampled on every draw. A textured item of one colour seen in
// two frames running with the same pixel geometry is drawn once into pixels of its own; from
// then on it is a plain, unscaled copy, tinted and blended as the item asks.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/soft/SoftPixels.h"

namespace soft {

class SpriteBakery {
 public:
  struct Sprite {
    Image image;
    int x = 0, y = 0;     // where its top-left corner goes on the target
    bool opaque = false;  // every pixel has full alpha
    // The bakery's: the copy tinted as asked (Tinted), and the tint asked for last and when.
    mutable std::vector<std::uint32_t> tintedPixels;
    mutable Image tinted;
    mutable Color tint{}, lastTint{};
    mutable std::uint64_t lastTintFrame = ~std::uint64_t{0};
  };

  // The baked copy of `count` indices of `vertices` textured with `source` (id `sourceId`),
  // baked now if this is its second frame; null when the item cannot be baked or is new: draw
  // it directly then. The copy stays valid until the next call or EndFrame.
  const Sprite* Find(const Image& source, std::uint64_t sourceId, const std::vector<Vertex>& vertices,
                     const int* indices, int count);
  // `sprite` (Find's answer) with `tint` applied, made once the same tint is asked for in two
  // frames running: a steady tinted item (a glow) then blends a plain copy instead of tinting
  // every pixel. Null otherwise: tint it as it is drawn. Valid as long as `sprite`.
  const Image* Tinted(const Sprite& sprite, Color tint);
  // Drops sprites not drawn for a while; call once per frame.
  void EndFrame();
  std::size_t Baked() const;

  // Frames a baked sprite is kept undrawn, and how many are kept at most.
  static constexpr std::uint64_t kKeepFrames = 60;
  static constexpr std::size_t kMaxSprites = 96;

 private:
  struct Entry {
    std::uint64_t sourceId = 0;
    PixelRect at;                       // pixels it covers on the target
    std::vector<float> shape;           // positions from `at`'s corner and uvs, per index, once baked
    std::vector<std::uint32_t> pixels;  // premultiplied; empty until its second frame
    std::vector<RowSpan> spans;
    Sprite sprite;
    std::uint64_t lastUsed = 0;
  };
  void Bake(const Image& source, Entry& e, const std::vector<Vertex>& vertices, const int* indices, int count);

  std::unordered_multimap<std::uint64_t, Entry> entries_;  // by a hash of source and shape
  std::vector<Vertex> local_;                              // scratch
  std::vector<int> localIndices_;                          // scratch
  std::uint64_t frame_ = 0;
};

}  // namespace soft
