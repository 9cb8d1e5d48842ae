// A placeholder "main" scene that exercises the backend until the real scenes arrive: plain,
// rotating and additive quads, a label in Latin and Cyrillic with a bold run, and a quad
// that changes colour while pressed (it logs where the pointer went down, in canvas units).
#include "app/scene/Scenes.h"

#include <cstdio>

#include "platform/engine/Graphic.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// A rectangle of `size` canvas units centred on its object, turned and scaled with it.
class Quad : public engine::Graphic {
 public:
  Vec2 size{100, 100};

  void Draw(engine::DrawList& list, const engine::DrawContext& ctx) const override {
    const engine::Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    const Vec2 h = size * 0.5f;
    const Vec2 local[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
      const Vec3 p = t.Position() + t.Rotation() * Vec3(local[i].x * scale.x, local[i].y * scale.y, 0);
      corners[i] = ctx.ToCanvas(p);
    }
    list.AddQuad(corners, color, {0, 0}, {1, 1}, nullptr, blend, &Owner());
  }
};

class Label : public engine::Graphic {
 public:
  engine::TextItem text;

  void Draw(engine::DrawList& list, const engine::DrawContext& ctx) const override {
    engine::TextItem item = text;
    const Vec2 c = ctx.ToCanvas(GetTransform().Position());
    item.rect = {c.x - text.rect.w * 0.5f, c.y - text.rect.h * 0.5f, text.rect.w, text.rect.h};
    item.color = color;
    list.AddText(std::move(item), &Owner());
  }
};

class Spin : public engine::Component {
 public:
  float degreesPerSecond = 90;

 protected:
  void OnUpdate() override {
    angle_ += degreesPerSecond * GetWorld().GetClock().deltaTime;
    GetTransform().SetLocalEulerAngles({0, 0, angle_});
  }

 private:
  float angle_ = 0;
};

// Lights up while the pointer is held inside it.
class PressQuad : public engine::Component {
 protected:
  void OnUpdate() override {
    Quad* quad = GetComponent<Quad>();
    if (!quad) return;
    const engine::Input& in = GetWorld().GetInput();
    const Vec3 c = GetTransform().Position();
    const engine::Rect box{c.x - quad->size.x / 2, c.y - quad->size.y / 2, quad->size.x, quad->size.y};
    for (const engine::PointerEvent& e : in.PointerEvents()) {
      if (e.type != engine::PointerEvent::Type::Down) continue;
      char line[96];
      std::snprintf(line, sizeof line, "pointer down at (%.0f, %.0f)%s", e.position.x, e.position.y,
                    box.Contains(e.position) ? " on the button" : "");
      engine::Log::Info(line);
    }
    const bool pressed = in.PointerHeld() && box.Contains(in.PointerPosition());
    quad->color = pressed ? Color::Hex(0xffb020) : Color::Hex(0x3a6ea5);
  }
};

template <class T>
T& Add(engine::World& world, const char* name, Vec3 position, engine::SceneObject* parent = nullptr) {
  engine::SceneObject& o = world.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(position);
  return o.AddComponent<T>();
}

void BuildPlaceholder(engine::World& world) {
  engine::World::BuildScope scope(world);
  auto& frame = Add<Quad>(world, "frame", {540, 960, 0});
  frame.size = {1000, 1840};
  frame.color = Color::Hex(0x2a1f1a);

  auto& spinner = Add<Quad>(world, "spinner", {540, 1300, 0});
  spinner.size = {360, 360};
  spinner.color = Color::Hex(0xd04020);
  spinner.Owner().AddComponent<Spin>();

  auto& glow = Add<Quad>(world, "glow", {620, 1220, 0});
  glow.size = {300, 300};
  glow.color = {0.2f, 0.5f, 0.9f, 0.6f};
  glow.blend = engine::BlendMode::Additive;

  auto& button = Add<Quad>(world, "button", {540, 400, 0});
  button.size = {600, 180};
  button.Owner().AddComponent<PressQuad>();

  auto& label = Add<Label>(world, "label", {540, 800, 0});
  label.text.runs = {{"Lighter", true}, {" — Зажигалка", false}};
  label.text.fontSize = 72;
  label.text.rect = {0, 0, 1000, 200};
  label.color = Color::Hex(0xf4e6c8);

  auto& hint = Add<Label>(world, "hint", {540, 400, 0});
  hint.text.runs = {{"Press ", false}, {"here", true}};
  hint.text.fontSize = 56;
  hint.text.rect = {0, 0, 600, 180};
}

}  // namespace

bool BuildScene(engine::World& world, const SceneOptions& options) {
  if (options.name == "main") {
    BuildPlaceholder(world);
    return true;
  }
  return false;
}

std::vector<std::string> SceneNames() { return {"main"}; }

}  // namespace app
