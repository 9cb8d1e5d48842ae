// The static helpers. Leans on the engine's scene tree, templates, random source and log, and
// on the device's system language.
#include "app/core/UxLab.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/core/NumberText.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"

namespace app {

using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

namespace {

// Depth first, starting with the object itself: a parent wins over its descendants, and the whole
// subtree of one child is searched before the next child.
SceneObject* FindInTree(SceneObject& object, std::string_view name) {
  if (object.Name() == name) return &object;
  for (SceneObject* child : object.Children())
    if (SceneObject* found = FindInTree(*child, name)) return found;
  return nullptr;
}

// Bytes of the UTF-8 character that starts at `lead`; a stray byte counts as one character.
std::size_t CharLength(unsigned char lead) {
  // Lead bytes from 0xF8 up fall through to the next test and count as 1, as do continuation
  // bytes, so the length is never 0 and a caller's loop moves on.
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A whole number rounded half away from zero, at least `digits` digits after any sign.
std::string Whole(double value, std::size_t digits) {
  // The sign is set aside while padding: -3.5 with two digits rounds to -4, is padded to 04 and
  // returns as -04.
  const long long rounded = std::llround(value);
  std::string text = std::to_string(rounded < 0 ? -rounded : rounded);
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return rounded < 0 ? "-" + text : text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- scene tree

SceneObject* UxLab::FindChildObj(Transform& trans, std::string_view name) { return FindInTree(trans.Owner(), name); }

void UxLab::DestroyAllChild(Transform& trans, SceneObject* exceptObj) {
  // The children are collected first, so the loop that destroys them does not walk a list that
  // Destroy may change.
  std::vector<SceneObject*> doomed;
  for (SceneObject* child : trans.Owner().Children())
    if (child != exceptObj) doomed.push_back(child);
  for (SceneObject* child : doomed) child->Destroy();
}

SceneObject* UxLab::SpawnObj(const SceneObject& obj, Transform* parent, Vec3 pos, Vec3 scale, bool isLocal) {
  SceneObject* copy = obj.GetWorld().Instantiate(obj, parent ? &parent->Owner() : nullptr);
  if (!copy) return nullptr;
  Transform& t = copy->GetTransform();
  t.SetLocalScale(scale);
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  if (isLocal)
    t.SetLocalPosition(pos);
  else
    t.SetPosition(pos);
  return copy;
}

// Resets the copy to scale 1, no rotation and the parent's origin, so the template's own placement
// is not kept.
SceneObject* UxLab::SpawnObj(const SceneObject& obj, Transform* parent) {
  SceneObject* copy = obj.GetWorld().Instantiate(obj, parent ? &parent->Owner() : nullptr);
  if (!copy) return nullptr;
  Transform& t = copy->GetTransform();
  t.SetLocalScale({1, 1, 1});
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  return copy;
}

// Returns a position in `list`, not a sibling index. Null entries are skipped and a tie keeps the
// earlier one: sibling indices 4, 1, 1 give 1. With no usable entry it logs and returns -1.
int UxLab::FirstSubling(const std::vector<Transform*>& list) {
  int best = -1;
  int bestSibling = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    const int sibling = list[i]->Owner().SiblingIndex();
    if (sibling < bestSibling) {
      bestSibling = sibling;
      best = static_cast<int>(i);
    }
  }
  if (best < 0) engine::Log::Error("FirstSubling: список пуст");
  return best;
}

// ---- text

std::vector<std::string> UxLab::ParseString(std::string_view sourceText, std::string_view separator) {
  // Compares one whole UTF-8 character at a time, so a separator of several characters never
  // matches. Spaces at the start of a token are dropped: "a, b" split at "," gives "a" and "b". An
  // empty field in the middle is kept, but a separator at the very end adds no empty token.
  std::vector<std::string> result;
  if (sourceText.empty()) {
    engine::Log::Error("Источник, пустая строка");
    return result;
  }
  std::string token;
  for (std::size_t i = 0; i < sourceText.size();) {
    // The min keeps a character cut short at the end of the text from reaching past it.
    const std::size_t length = std::min(CharLength(static_cast<unsigned char>(sourceText[i])), sourceText.size() - i);
    const std::string_view character = sourceText.substr(i, length);
    i += length;
    if (character == separator) {
      result.push_back(std::move(token));
      token.clear();
    } else if (!token.empty() || character != " ") {
      token += character;
      if (i == sourceText.size()) result.push_back(token);
    }
  }
  return result;
}

std::string UxLab::TimeString(float time, int kol) {
  // Mode 0 is rounded seconds, 1 adds minutes and 2 also hundredths; any other mode, or a time
  // that is not finite, falls back to the plain number. In mode 2, 75.25 has 1 minute, 15 seconds
  // and a fraction of 0.25, so it reads 01:15:25.
  if (!std::isfinite(time) || (kol != 0 && kol != 1 && kol != 2)) return DefaultText(time);
  if (kol == 0) return Whole(time, 1);
  // Truncated before the split, so 59.9 shows 00:59 and not 00:60.
  const double whole = std::trunc(static_cast<double>(time));
  const double minutes = std::floor(static_cast<double>(time) / 60.0);
  const double seconds = std::fmod(whole, 60.0);
  std::string text = Whole(minutes, 2);
  text += ':';
  text += Whole(seconds, 2);
  if (kol == 2) {
    text += ':';
    text += Whole((time - static_cast<float>(whole)) * 100.f, 2);
  }
  return text;
}

std::string UxLab::StringFloat(std::string_view source) {
  std::string kept;
  for (char c : source)
    if (IsDigit(c) || c == '.') kept += c;
  // Keeps digits, at most one point, then digits, and stops at a second point: "x1.2.3" is
  // filtered to "1.2.3" and returns "1.2". The result can be empty.
  std::size_t end = 0;
  while (end < kept.size() && IsDigit(kept[end])) ++end;
  if (end < kept.size() && kept[end] == '.') ++end;
  while (end < kept.size() && IsDigit(kept[end])) ++end;
  return kept.substr(0, end);
}

// ---- random

bool UxLab::Rbool(float v) { return RandomSource().Value() <= v; }

float UxLab::GetRandValueInRange(Vec2 v2) { return RandomSource().Range(v2.x, v2.y); }

// ---- geometry and colour

engine::Color UxLab::Alpha(engine::Color col, float alpha) {
  col.a = alpha;
  return col;
}

float UxLab::AngleForTwoPoint(Vec2 a, Vec2 b, float dopAngle) {
  // The direction from b to a in degrees, counted from the x axis: a = (0, 1) and b = (0, 0) give
  // 90. The extra angle is added last, with no wrapping.
  return std::atan2(a.y - b.y, a.x - b.x) * 57.29578f + dopAngle;
}

Transform* UxLab::NearestTransformToPoint(const std::vector<Transform*>& list, Vec3 v3, float maxDist, bool isIgnorZ) {
  Transform* nearest = nullptr;
  // The bound starts at maxDist and shrinks with each hit. It is inclusive, so on a tie the later
  // entry wins: distances 5, 3, 3 with a limit of 4 pick the third. Nothing in range returns null.
  float bound = maxDist;
  for (Transform* t : list) {
    if (!t) continue;
    const Vec3 p = t->Position();
    const float distance = isIgnorZ ? glm::distance(Vec2(p), Vec2(v3)) : glm::distance(p, v3);
    if (distance <= bound) {
      nearest = t;
      bound = distance;
    }
  }
  return nearest;
}

// ---- language

bool UxLab::IsRu() {
  // The world is tested first because the language is read through it; without one the answer is
  // false.
  return engine::World::HasCurrent() && device::SystemLanguage::Of(engine::World::Current()).Code() == "ru";
}

}  // namespace app
