// UI-building helpers for scenes.
#include "app/scene/UiBuild.h"

#include <utility>

#include "app/progress/Setting.h"
#include "app/shell/LocalizeText.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxTextValue.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Canvas.h"

namespace app::ui {

// Builds UI trees in layers: a canvas root, then children placed by Rect or Fill, then an image or
// text put on a child, and on top of these the ready-made icons, labels and buttons. The helpers
// that build objects return a reference to what they made, so a caller can adjust it or hang more
// beneath it. Coin labels are the one live part: a follower component subscribes to the balance
// and feeds the text value beside it.
engine::SceneObject& CanvasRoot(engine::World& world, std::string name, int sortingOrder) {
  engine::SceneObject& root = world.CreateObject(std::move(name));
  root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return root;
}

engine::SceneObject& Rect(engine::SceneObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                          engine::Vec2 anchor) {
  engine::SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<engine::RectTransform>();
  // Both anchors on one point make sizeDelta the whole size, independent of the parent's. A
  // position from At(540, 960) is {0, 0}, the parent's centre under the default anchor.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(position);
  return o;
}

engine::SceneObject& Fill(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& o = parent.GetWorld().CreateObject(std::move(name), &parent);
  o.AddComponent<engine::RectTransform>().Stretch();
  return o;
}

engine::Image& AddImage(engine::SceneObject& o, const std::string& spritePath, engine::Color color) {
  auto& image = o.AddComponent<engine::Image>();
  // An empty path leaves the sprite unset, for a plain coloured area or for Sliced, which puts in
  // its own.
  if (!spritePath.empty()) image.sprite = engine::Resources::Of(o.GetWorld()).LoadSprite(spritePath);
  image.color = color;
  return image;
}

engine::Text& AddText(engine::SceneObject& o, std::string text, float fontSize, engine::Color color, bool bold) {
  auto& t = o.AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  // Labels lie over button faces; taking taps here would keep them from the face below.
  t.raycastTarget = false;
  return t;
}

std::shared_ptr<engine::Sprite> Rounded(engine::World& world, const std::string& path, float border) {
  auto loaded = engine::Resources::Of(world).LoadSprite(path);
  if (!loaded) return nullptr;
  // The texture is held by pointer, so the copy shares it and only the border differs. Each call
  // makes a new copy; a scene with many panels can make one and pass it round.
  auto sprite = std::make_shared<engine::Sprite>(*loaded);
  sprite->border = {border, border, border, border};
  return sprite;
}

std::shared_ptr<engine::Sprite> AccentFace(engine::World& world) { return Rounded(world, kAccentButton, 40); }

engine::Image& Sliced(engine::SceneObject& o, std::shared_ptr<engine::Sprite> sprite, engine::Color color, bool hits) {
  auto& image = AddImage(o, {}, color);
  image.sprite = std::move(sprite);
  image.type = engine::Image::Type::Sliced;
  image.raycastTarget = hits;
  return image;
}

engine::Image& Icon(engine::SceneObject& parent, const std::string& name, const std::string& sprite, engine::Vec2 at,
                    float size, engine::Vec2 anchor) {
  auto& image = AddImage(Rect(parent, name, at, {size, size}, anchor), sprite);
  // The rect is square, so a sprite that is wider or taller is fitted inside it, not stretched.
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

engine::ButtonWidget& LabelButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                  engine::Vec2 size, const std::string& filled, std::string en, std::string ru,
                                  float fontSize) {
  engine::World& world = parent.GetWorld();
  engine::SceneObject& o = Rect(parent, name, at, size);
  const bool isFilled = !filled.empty();
  // Three faces: kAccentButton gets a border of 40, another sprite path a border of 20, and an
  // empty path the panel with 40 and a beige tint. Only the panel is tinted, since white leaves a
  // sprite's own colours as they are.
  auto& face = Sliced(o,
                      isFilled ? (filled == kAccentButton ? AccentFace(world) : Rounded(world, filled, 20))
                               : Rounded(world, "sprites/ui/panel", 40),
                      isFilled ? engine::Color::White() : engine::Color::Hex(0xD8CFC4), true);
  auto& widget = o.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &face;
  widget.pressedColor = engine::Color::Hex(0x9A8F84);
  Label(Fill(o, "label"), std::move(en), std::move(ru), fontSize, isFilled ? kDarkInk : kInk, true).wrap = false;
  return widget;
}

namespace {

// Keeps its object's text value on the coin balance.
class CoinsFollower : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }

 protected:
  // Runs at each activation, and the subscription ends at deactivation, so a label shown again
  // subscribes afresh. The Setting must exist by then: without it the label keeps its text and
  // nothing retries before the next activation.
  void OnActivate() override {
    Setting* setting = Setting::Inst();
    UxTextValue* value = GetComponent<UxTextValue>();
    if (!setting || !value) return;
    // The handler holds a Ref and checks it at each change instead of keeping a bare pointer to
    // the text value.
    engine::Ref<UxTextValue> ref(value);
    setting->coin
        .Subscribe([ref](int v) {
          if (UxTextValue* c = ref.Get()) c->value.SetValue(static_cast<float>(v));
        })
        .AddToDeactivation(*this);
  }
};

}  // namespace

engine::SceneObject& RoundBackButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                     engine::Vec2 size, engine::Vec2 anchor) {
  engine::SceneObject& o = Rect(parent, name, at, size, anchor);
  auto& face = AddImage(o, "sprites/ui/button_round");
  o.AddComponent<engine::ButtonWidget>().targetGraphic = &face;
  o.AddComponent<UxButton>().nameObject = name;
  AddText(Fill(o, "arrow"), "<b>‹</b>", 96, kInk);
  return o;
}

// The follower goes on the value's own object because it finds the value there with GetComponent.
void FollowCoins(UxTextValue& value) { value.Owner().AddComponent<CoinsFollower>(); }

engine::Text& Label(engine::SceneObject& o, std::string en, std::string ru, float size, engine::Color color,
                    bool bold) {
  auto& text = AddText(o, std::move(en), size, color, bold);
  // The English text is already in place as the starting text; the Russian waits in this
  // component.
  o.AddComponent<LocalizeText>().text_ru = std::move(ru);
  return text;
}

}  // namespace app::ui
