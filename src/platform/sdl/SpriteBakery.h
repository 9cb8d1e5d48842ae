// Sprites kept ready at the size and turn they are drawn at, for the software renderer: there
// a scaled or turned texture is resampled on every draw, and a scaled blit costs the whole
// sprite even when clipped to a few pixels. A textured item of one colour seen in two frames
// running with the same pixel geometry is drawn once into a texture of its own; from then on
// it is a plain, unscaled copy, tinted and blended as the item asks. Owns its textures;
// borrows the SDL_Renderer, which must outlive it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace sdl {

class SpriteBakery {
 public:
  explicit SpriteBakery(SDL_Renderer* renderer);
  ~SpriteBakery();
  SpriteBakery(const SpriteBakery&) = delete;
  SpriteBakery& operator=(const SpriteBakery&) = delete;

  // Draws `count` indices of `vertices` textured with `source` (id `sourceId`) through its
  // baked copy, baking it if this is its second frame; false (nothing drawn) when the item
  // cannot be baked or is new: draw it directly then. `blend` is the item's SDL blend mode.
  // The render target and clip rectangle are as before when it returns.
  bool Draw(SDL_Texture* source, std::uint64_t sourceId, SDL_BlendMode blend, const std::vector<SDL_Vertex>& vertices,
            const int* indices, int count);
  // Drops sprites not drawn for a while; call once per frame.
  void EndFrame();
  std::size_t Baked() const;

  // Frames a baked sprite is kept undrawn, and how many are kept at most.
  static constexpr std::uint64_t kKeepFrames = 60;
  static constexpr std::size_t kMaxSprites = 96;

 private:
  struct Entry {
    std::uint64_t sourceId = 0;
    SDL_Rect at{};                      // pixels it covers on the target
    std::vector<float> shape;           // positions from `at`'s corner and uvs, per index
    SDL_Texture* baked = nullptr;       // null until its second frame
    std::uint64_t lastUsed = 0;
  };
  SDL_Texture* Bake(SDL_Texture* source, const Entry& e, const std::vector<SDL_Vertex>& vertices, const int* indices,
                    int count);
  void Drop(std::unordered_multimap<std::uint64_t, Entry>::iterator it);

  SDL_Renderer* renderer_;
  Uint32 format_;
  std::unordered_multimap<std::uint64_t, Entry> entries_;  // by a hash of source and shape
  std::vector<float> shape_;                               // scratch
  std::vector<SDL_Vertex> local_;                          // scratch
  std::vector<int> localIndices_;                          // scratch
  std::uint64_t frame_ = 0;
};

}  // namespace sdl
