// What one frame shows, in canvas units with the origin at the top left and y down (the
// world's y is flipped on the way in). Filled by the engine's graphics each frame, drawn by
// the backend, inspected by tests. Meshes share one vertex and index array; consecutive
// items with the same texture and blend mode can be drawn in one call.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class SceneObject;

enum class BlendMode { Alpha, Additive };

struct Vertex {
  Vec2 position;  // canvas units, y down
  Color color;
  Vec2 uv;  // 0..1 across the texture
};
static_assert(sizeof(Vertex) == 8 * sizeof(float) && std::is_trivially_copyable_v<Vertex>,
              "draw lists compare vertices byte for byte");

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextRun {
  std::string text;  // UTF-8
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct TextItem {
  std::vector<TextRun> runs;
  float fontSize = 40;  // canvas units
  Color color;
  Rect rect;  // canvas units, y down: the box the text is laid out in
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool wrap = true;
  friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct DrawItem {
  enum class Kind { Mesh, Text } kind = Kind::Mesh;
  std::shared_ptr<Texture> texture;  // null: untextured
  BlendMode blend = BlendMode::Alpha;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t textIndex = 0;
  const SceneObject* source = nullptr;  // who drew it, for tests and the inspector
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

class DrawList {
 public:
  Color clearColor{0, 0, 0, 1};
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawItem> items;
  std::vector<TextItem> texts;

  void Clear() {
    vertices.clear();
    indices.clear();
    items.clear();
    texts.clear();
  }

  // A textured quad from four corners in order top-left, top-right, bottom-right,
  // bottom-left, with the matching uv rectangle (u0, v0) to (u1, v1).
  void AddQuad(const Vec2 corners[4], Color color, Vec2 uv0, Vec2 uv1, std::shared_ptr<Texture> texture,
               BlendMode blend = BlendMode::Alpha, const SceneObject* source = nullptr);
  // Triangles of arbitrary vertices (indices relative to the first of `verts`).
  void AddMesh(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& localIndices,
               std::shared_ptr<Texture> texture, BlendMode blend = BlendMode::Alpha,
               const SceneObject* source = nullptr);
  void AddText(TextItem text, const SceneObject* source = nullptr);

  // The same picture: equal clear colour, vertices bit for bit, indices, items (the same
  // texture objects) and texts. Cheap enough to run every frame.
  friend bool operator==(const DrawList& a, const DrawList& b) {
    return a.clearColor == b.clearColor && a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           a.items == b.items && a.texts == b.texts &&
           (a.vertices.empty() ||
            std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0);
  }

 private:
  void AppendMesh(std::shared_ptr<Texture> texture, BlendMode blend, std::uint32_t first, std::uint32_t count,
                  const SceneObject* source);
};

inline void DrawList::AddMesh(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& localIndices,
                              std::shared_ptr<Texture> texture, BlendMode blend, const SceneObject* source) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), verts.begin(), verts.end());
  const auto first = static_cast<std::uint32_t>(indices.size());
  for (std::uint32_t i : localIndices) indices.push_back(base + i);
  AppendMesh(std::move(texture), blend, first, static_cast<std::uint32_t>(localIndices.size()), source);
}

inline void DrawList::AppendMesh(std::shared_ptr<Texture> texture, BlendMode blend, std::uint32_t first,
                                 std::uint32_t count, const SceneObject* source) {
  // Merge into the previous item when nothing would change between them.
  if (!items.empty()) {
    DrawItem& last = items.back();
    if (last.kind == DrawItem::Kind::Mesh && last.texture == texture && last.blend == blend && last.source == source &&
        last.firstIndex + last.indexCount == first) {
      last.indexCount += count;
      return;
    }
  }
  items.push_back({DrawItem::Kind::Mesh, std::move(texture), blend, first, count, 0, source});
}

inline void DrawList::AddQuad(const Vec2 c[4], Color color, Vec2 uv0, Vec2 uv1, std::shared_ptr<Texture> texture,
                              BlendMode blend, const SceneObject* source) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({c[0], color, {uv0.x, uv0.y}});
  vertices.push_back({c[1], color, {uv1.x, uv0.y}});
  vertices.push_back({c[2], color, {uv1.x, uv1.y}});
  vertices.push_back({c[3], color, {uv0.x, uv1.y}});
  const auto first = static_cast<std::uint32_t>(indices.size());
  const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  for (std::uint32_t i : quad) indices.push_back(base + i);
  AppendMesh(std::move(texture), blend, first, 6, source);
}

inline void DrawList::AddText(TextItem text, const SceneObject* source) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.textIndex = static_cast<std::uint32_t>(texts.size());
  item.source = source;
  texts.push_back(std::move(text));
  items.push_back(std::move(item));
}

}  // namespace engine
