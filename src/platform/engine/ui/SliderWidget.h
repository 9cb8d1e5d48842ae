// The engine's slider: a value between a minimum and a maximum (whole numbers if asked) set by
// pressing or dragging along the object's rect, shown by a fill rect from the left edge and a
// handle rect at the value, with a value-changed signal. Leans on the event system's press
// and drag events, RectTransform for the layout, DrawLocalRect for drawing and Signal.
#pragma once

#include <memory>

#include "platform/engine/core/Signal.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class SliderWidget : public Graphic, public PointerDownHandler, public BeginDragHandler, public DragHandler {
 public:
  bool NeedsFrames() const override { return false; }  // its layout follows its value
  bool interactable = true;
  // The range; a reversed range counts as its ordered one. Value() follows a change at once.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // The track, drawn over the object's rect in `color`; none draws a plain rect.
  std::shared_ptr<const Sprite> sprite;
  // Laid out against their parent's rect (normally the slider's): the fill stretches from the
  // left edge to the value, the handle keeps its width and sits centred on the value. Each is
  // drawn by the slider, in its colour, unless its object carries an image of its own.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Color fillColor = Color::Hex(0x2F80ED);
  Color handleColor = Color::White();
  // Emitted with the new value after every change, to handlers in connection order (see
  // Signal.h). Valid while the slider lives.
  Signal<float>& OnValueChanged() { return onValueChanged_; }

  // The value clamped to the range, and rounded when whole numbers are asked.
  float Value() const { return Constrain(value_); }
  // Where the value stands in the range, 0 to 1 (0 for an empty range).
  float NormalizedValue() const;
  // Stores the constrained value; OnValueChanged tells it when Value() changed. NaN is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);
  bool IsInteractable() const;

  void Draw(DrawList& list, const DrawContext& ctx) const override;
  bool IsRaycastTarget() const override { return true; }
  void Describe(Inspector& out) const override;
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { OnDrag(e); }
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnActivate() override { Layout(); }
  void OnLateUpdate() override { Layout(); }

 private:
  float Constrain(float v) const;
  void Layout();
  // Moves the value to where `canvasPoint` falls along the track.
  void Follow(Vec2 canvasPoint);
  void DrawPart(DrawList& list, const DrawContext& ctx, const RectTransform* part, Color c) const;

  float value_ = 0;
  SignalSource<float> onValueChanged_{"slider value changed"};
};

}  // namespace engine
