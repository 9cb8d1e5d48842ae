// Image geometry: local-space polygons mapped to sprite uvs, then through the object's world
// transform into canvas units.
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <span>
#include <vector>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// uv corners: u0 at the rect's left, u1 at its right, vTop at its top, vBottom at its bottom.
struct UvRect {
  float u0 = 0, vTop = 0, u1 = 1, vBottom = 1;
};

UvRect SpriteUv(const Sprite* s) {
  if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return {};
  const float tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
  return {s->rect.x / tw, s->rect.y / th, (s->rect.x + s->rect.w) / tw, (s->rect.y + s->rect.h) / th};
}

class MeshBuilder {
 public:
  MeshBuilder(const Mat4& toWorld, const DrawContext& ctx, Color color) : m_(toWorld), ctx_(ctx), color_(color) {
    verts_.clear();
    indices_.clear();
  }

  // A convex polygon in local space, fanned from its first point, textured by mapping
  // `area` onto `uv`.
  void Polygon(std::span<const Vec2> points, const Rect& area, const UvRect& uv) {
    if (points.size() < 3) return;
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (Vec2 p : points) {
      const float fx = area.w != 0 ? (p.x - area.x) / area.w : 0;
      const float fy = area.h != 0 ? (area.y + area.h - p.y) / area.h : 0;
      const Vec3 world(m_ * Vec4(p, 0, 1));
      verts_.push_back(
          {ctx_.ToCanvas(world), color_, {uv.u0 + fx * (uv.u1 - uv.u0), uv.vTop + fy * (uv.vBottom - uv.vTop)}});
    }
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
      indices_.push_back(base);
      indices_.push_back(base + i);
      indices_.push_back(base + i + 1);
    }
  }

  void Quad(const Rect& r, const UvRect& uv) {
    if (r.w <= 0 || r.h <= 0) return;
    const Vec2 corners[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    Polygon(corners, r, uv);
  }

  void Flush(DrawList& list, std::shared_ptr<Texture> texture, BlendMode blend, const SceneObject* source) {
    if (!indices_.empty()) list.AddMesh(verts_, indices_, std::move(texture), blend, source);
  }

 private:
  const Mat4& m_;
  const DrawContext& ctx_;
  Color color_;
  // Scratch kept between draws so a frame does not allocate per image; one per thread.
  static inline thread_local std::vector<Vertex> verts_;
  static inline thread_local std::vector<std::uint32_t> indices_;
};

// Nine cells; borders (canvas units, the sprite's pixelsPerUnit texels each) shrink in
// proportion when the rect is smaller than the two borders along an axis.
void Sliced(MeshBuilder& mb, const Rect& r, const Sprite& s, bool fillCenter, const Rect* clip = nullptr) {
  const UvRect uv = SpriteUv(&s);
  float l = std::max(0.f, s.border.x), b = std::max(0.f, s.border.y);
  float rt = std::max(0.f, s.border.z), t = std::max(0.f, s.border.w);
  // The uv cuts keep the sprite's own borders.
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f;
  const float du = s.rect.w > 0 ? (uv.u1 - uv.u0) / s.rect.w * ppu : 0;
  const float dv = s.rect.h > 0 ? (uv.vBottom - uv.vTop) / s.rect.h * ppu : 0;
  const float us[4] = {uv.u0, uv.u0 + l * du, uv.u1 - rt * du, uv.u1};
  const float vs[4] = {uv.vBottom, uv.vBottom - b * dv, uv.vTop + t * dv, uv.vTop};  // bottom to top
  if (l + rt > r.w && l + rt > 0) {
    const float k = r.w / (l + rt);
    l *= k, rt *= k;
  }
  if (b + t > r.h && b + t > 0) {
    const float k = r.h / (b + t);
    b *= k, t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
  const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      const UvRect cellUv{us[i], vs[j + 1], us[i + 1], vs[j]};
      if (!clip) {
        mb.Quad(cell, cellUv);
        continue;
      }
      // The cell's part inside the clip, its uvs cut in proportion.
      const float x0 = std::max(cell.x, clip->x), x1 = std::min(cell.x + cell.w, clip->x + clip->w);
      const float y0 = std::max(cell.y, clip->y), y1 = std::min(cell.y + cell.h, clip->y + clip->h);
      if (x1 <= x0 || y1 <= y0) continue;
      const auto u = [&](float x) { return cellUv.u0 + (x - cell.x) / cell.w * (cellUv.u1 - cellUv.u0); };
      const auto v = [&](float y) { return cellUv.vBottom + (y - cell.y) / cell.h * (cellUv.vTop - cellUv.vBottom); };
      mb.Quad({x0, y0, x1 - x0, y1 - y0}, {u(x0), v(y1), u(x1), v(y0)});
    }
}

bool HasBorder(const Sprite* s) {
  return s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0);
}

// The point where a ray from the centre of `r` at `angle` (radians, from +x, counter-clockwise)
// leaves the rect.
Vec2 EdgePoint(const Rect& r, float angle) {
  const Vec2 c = r.Center();
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  const float dx = std::cos(angle), dy = std::sin(angle);
  float k = std::numeric_limits<float>::max();
  if (std::abs(dx) > 1e-6f) k = std::min(k, hw / std::abs(dx));
  if (std::abs(dy) > 1e-6f) k = std::min(k, hh / std::abs(dy));
  return {c.x + dx * k, c.y + dy * k};
}

std::vector<Vec2> RadialPolygon(const Rect& r, int origin, float amount, bool clockwise) {
  constexpr float kPi = glm::pi<float>();
  const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
  const float start = starts[std::clamp(origin, 0, 3)];
  const float sweep = (clockwise ? -1.f : 1.f) * amount * 2 * kPi;
  // Corners, as angles relative to the start in the sweep's direction, become polygon points.
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  std::vector<float> along;  // distance swept from the start, 0..|sweep|
  for (float a : cornerAngles) {
    float d = clockwise ? start - a : a - start;
    d = std::fmod(d, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    if (d > 0 && d < std::abs(sweep)) along.push_back(d);
  }
  std::sort(along.begin(), along.end());
  const float dir = clockwise ? -1.f : 1.f;
  std::vector<Vec2> poly{r.Center(), EdgePoint(r, start)};
  for (float d : along) poly.push_back(EdgePoint(r, start + dir * d));
  poly.push_back(EdgePoint(r, start + sweep));
  return poly;
}

void Filled(MeshBuilder& mb, const Rect& r, const UvRect& uv, const Image& img, const Sprite* sliced) {
  const float amount = img.fillAmount >= 0 ? std::min(img.fillAmount, 1.f) : 0.f;  // NaN counts as 0
  if (amount <= 0) return;
  if (img.fillMethod == Image::FillMethod::Radial360) {
    if (amount >= 1) return mb.Quad(r, uv);
    mb.Polygon(RadialPolygon(r, img.fillOrigin, amount, img.fillClockwise), r, uv);
    return;
  }
  Rect part = r;
  if (img.fillMethod == Image::FillMethod::Horizontal) {
    part.w = r.w * amount;
    if (img.fillOrigin == Image::Right) part.x = r.x + r.w - part.w;
  } else {
    part.h = r.h * amount;
    if (img.fillOrigin == Image::Top) part.y = r.y + r.h - part.h;
  }
  // A bordered sprite fills as its nine-slice cut at the edge, so rounded corners keep their shape.
  if (sliced) return Sliced(mb, r, *sliced, img.fillCenter, &part);
  // The uvs come from the whole rect, so the visible part shows its own piece of the sprite.
  const Vec2 pts[4] = {
      {part.x, part.y + part.h}, {part.x + part.w, part.y + part.h}, {part.x + part.w, part.y}, {part.x, part.y}};
  if (part.w > 0 && part.h > 0) mb.Polygon(pts, r, uv);
}

}  // namespace

std::optional<Rect> Image::DrawnRect() const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  Rect r = rt->LocalRect();
  if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && r.w > 0 && r.h > 0 &&
      type != Type::Sliced) {
    const float aspect = sprite->rect.w / sprite->rect.h;
    const Vec2 c = r.Center();
    if (r.w / r.h > aspect)
      r.w = r.h * aspect;
    else
      r.h = r.w / aspect;
    r.x = c.x - r.w * 0.5f;
    r.y = c.y - r.h * 0.5f;
  }
  return r;
}

void Image::Draw(DrawList& list, const DrawContext& ctx) const {
  const auto rect = DrawnRect();
  if (!rect) return;
  const Color c = FinalColor(ctx);
  if (c.a <= 0) return;
  MeshBuilder mb(GetTransform().LocalToWorld(), ctx, c);
  const UvRect uv = SpriteUv(sprite.get());
  switch (type) {
    case Type::Sliced:
      if (sprite)
        Sliced(mb, *rect, *sprite, fillCenter);
      else
        mb.Quad(*rect, uv);
      break;
    case Type::Filled: Filled(mb, *rect, uv, *this, HasBorder(sprite.get()) ? sprite.get() : nullptr); break;
    case Type::Simple: mb.Quad(*rect, uv); break;
  }
  mb.Flush(list, sprite ? sprite->texture : nullptr, blend, &Owner());
}

void DrawLocalRect(DrawList& list, const DrawContext& ctx, const Transform& transform, const Rect& localRect,
                   Color color, const Sprite* sprite, BlendMode blend, const SceneObject* source) {
  if (color.a <= 0) return;
  MeshBuilder mb(transform.LocalToWorld(), ctx, color);
  mb.Quad(localRect, SpriteUv(sprite));
  mb.Flush(list, sprite ? sprite->texture : nullptr, blend, source);
}

void Image::Describe(Inspector& out) const {
  out.Add("sprite", sprite ? sprite->name : std::string());
  out.Add("color", color);
  out.Add("fillAmount", fillAmount);
  out.Add("raycastTarget", raycastTarget);
}

}  // namespace engine
