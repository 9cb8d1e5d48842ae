// Small static helpers for scene, text, random, geometry and language work. Stateless: the
// random ones draw from the current world's random source, IsRu reads the current world's
// system language. Pointers returned are owned by the world and valid until the object's
// destruction takes effect.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/scene/World.h"

namespace app {

class UxLab {
 public:
  UxLab() = default;

  // ---- scene tree ----
  // `trans` itself or a descendant, inactive ones included, depth first; null when none matches.
  static engine::SceneObject* FindChildObj(engine::Transform& trans, std::string_view name);
  // Destroys every direct child but `exceptObj` (may be null), at the end of the frame.
  static void DestroyAllChild(engine::Transform& trans, engine::SceneObject* exceptObj);
  // A copy of the template `obj` under `parent` (null: a root of the active scene), with the
  // given local scale, no rotation and `pos` as a local or a world position. Null, logged, when
  // `obj` is no template.
  static engine::SceneObject* SpawnObj(const engine::SceneObject& obj, engine::Transform* parent, engine::Vec3 pos,
                                       engine::Vec3 scale, bool isLocal);
  // The same at the parent's origin, unit scale, no rotation.
  static engine::SceneObject* SpawnObj(const engine::SceneObject& obj, engine::Transform* parent);
  // Index in `list` of the first transform with the smallest sibling index; -1, logged, for an
  // empty list.
  static int FirstSubling(const std::vector<engine::Transform*>& list);

  // ---- text ----
  // Splits on a one-character separator; leading spaces of each token are dropped and a
  // trailing separator adds no empty token. An empty source logs an error and gives nothing.
  static std::vector<std::string> ParseString(std::string_view sourceText, std::string_view separator);
  // kol 2 "mm:ss:hh", kol 1 "mm:ss", kol 0 whole seconds, else the plain number.
  static std::string TimeString(float time, int kol);
  // The leading number ("12.5") of `source` once everything but digits and points is removed.
  static std::string StringFloat(std::string_view source);

  // ---- random ----
  // Swaps each element with one drawn from the whole list (not a uniform shuffle).
  template <class List>
  static void MixList(List& list);
  // An element drawn uniformly; the element type's empty value for an empty list.
  template <class List>
  static auto RandomElement(const List& list) -> std::decay_t<decltype(list[0])>;
  // True with probability `v`.
  static bool Rbool(float v);
  // Uniform between v2.x and v2.y.
  static float GetRandValueInRange(engine::Vec2 v2);

  // ---- geometry and colour ----
  static engine::Color Alpha(engine::Color col, float alpha);
  // Degrees of the direction from b to a, in (-180, 180], plus `dopAngle`.
  static float AngleForTwoPoint(engine::Vec2 a, engine::Vec2 b, float dopAngle);
  // The nearest transform within `maxDist` of `v3` (x-y only when `isIgnorZ`); ties go to the
  // later one; null when none is that close.
  static engine::Transform* NearestTransformToPoint(const std::vector<engine::Transform*>& list, engine::Vec3 v3,
                                                    float maxDist, bool isIgnorZ);

  // ---- language ----
  // The device's system language is Russian.
  static bool IsRu();

 private:
  static engine::Random& RandomSource() { return engine::World::Current().GetRandom(); }
};

template <class List>
void UxLab::MixList(List& list) {
  const int count = static_cast<int>(list.size());
  engine::Random& random = RandomSource();
  for (int i = 0; i < count; ++i) {
    const int j = random.Range(0, count);
    using std::swap;
    swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
}

template <class List>
auto UxLab::RandomElement(const List& list) -> std::decay_t<decltype(list[0])> {
  if (list.size() == 0) return {};
  const int count = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(RandomSource().Range(0, count))];
}

}  // namespace app
