// Test card scene: background, icon, two-language title and a colour-changing button.
#include "app/scene/TestCard.h"

#include "app/scene/UiBuild.h"
#include "platform/engine/ui/ButtonWidget.h"

namespace app {
namespace {

using engine::Color;

// Cycles the button's face through a few colours and counts the clicks on its label.
class ColourCycler : public engine::Component {
 public:
  engine::Ref<engine::Image> face;
  engine::Ref<engine::Text> label;

 protected:
  void OnStart() override {
    // The widget is looked up on this same object; without one no click is ever counted.
    if (auto* button = GetComponent<engine::ButtonWidget>()) onClick_ = button->OnClick().Connect([this] { Next(); });
  }

 private:
  void Next() {
    static constexpr unsigned kColours[] = {0x3a6ea5, 0xff9d2e, 0x4caf50, 0xc2185b};
    ++clicks_;
    // The count has already gone up, so the first click shows the second colour and the fourth
    // comes back to the first, the one the button is built with.
    if (engine::Image* f = face.Get()) f->color = Color::Hex(kColours[clicks_ % 4]);
    // Face and label are checked separately, so the count goes on when either is missing.
    if (engine::Text* l = label.Get())
      l->text = "<b>Clicked</b> " + std::to_string(clicks_) + " · Нажато " + std::to_string(clicks_);
  }
  int clicks_ = 0;
  engine::Connection onClick_;
};

}  // namespace

void BuildTestCard(engine::World& world) {
  engine::World::BuildScope scope(world);
  engine::SceneObject& canvas = ui::CanvasRoot(world, "testcard");
  ui::AddImage(ui::Fill(canvas, "background"), "sprites/scene/background").raycastTarget = false;

  ui::AddImage(ui::Rect(canvas, "icon", {0, 420}, {420, 420}), "sprites/ui/icon").raycastTarget = false;

  auto& title = ui::AddText(ui::Rect(canvas, "title", {0, 80}, {1000, 120}), "<b>Lighter</b> — Зажигалка", 80,
                            Color::Hex(0xf4e6c8));
  title.wrap = false;
  ui::AddText(ui::Rect(canvas, "subtitle", {0, -10}, {1000, 80}), "Test card · Проверочная таблица", 44,
              Color::Hex(0xb8a88a));

  // Wide enough for "Clicked 1000 · Нажато 1000" on one line.
  engine::SceneObject& button = ui::Rect(canvas, "button", {0, -360}, {900, 200});
  // With no sprite path the face is a plain coloured rectangle, and the cycler repaints its
  // colour.
  auto& face = ui::AddImage(button, {}, Color::Hex(0x3a6ea5));
  auto& widget = button.AddComponent<engine::ButtonWidget>();
  widget.targetGraphic = &face;
  widget.pressedColor = Color::Hex(0xb0b0b0);
  // AddText turns raycasts off, so the label stretched over the button leaves taps to the face.
  auto& label = ui::AddText(ui::Fill(button, "label"), "<b>Press me</b> · Нажми", 56);
  // It must sit on the button's object, where its OnStart looks for the ButtonWidget. The two
  // references are read only on a click, so setting them after the component is added is early
  // enough.
  auto& cycler = button.AddComponent<ColourCycler>();
  cycler.face = &face;
  cycler.label = &label;
}

}  // namespace app
