// A drag area: turns the pointer events on its object into reactive drag values and moves a
// transform after the finger with short real-time tweens. Leans on the engine's pointer
// handlers and routines, rx properties and the tween manager.
#pragma once

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerHandlers.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// Positions are world positions of the dragged transform when `isGlobalMove`, else its local
// positions, with pointer points taken in its parent's local space. The outputs live as long as
// the component; subscribers tie their subscriptions to their own lifetime.
class UxDrager : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler {
 public:
  // The object whose transform follows the pointer; this object when none is set (or once the
  // one set is destroyed).
  engine::Ref<engine::SceneObject> dragTrans;
  // The hit area, switched on and off by the lighter controller.
  engine::Ref<engine::Image> imageForClick;
  float timeMove = 0.2f;
  bool isGlobalMove = false;
  bool isMoveX = true;
  bool isMoveY = true;
  bool isClampX = false;
  bool isClampY = false;
  bool isStartInPointDown = false;
  engine::Vec2 clampXRange{0, 0};  // (min, max)
  engine::Vec2 clampYRange{0, 0};

  rx::ReactiveProperty<bool> isDown{false};
  rx::ReactiveProperty<bool> isUp{false};
  rx::ReactiveProperty<engine::Vec3> deltaDragV3{engine::Vec3{0}};
  rx::ReactiveProperty<float> rangeDrag{0};
  rx::ReactiveProperty<engine::Vec3> lastDragPos{engine::Vec3{0}};
  rx::ReactiveProperty<engine::Vec3> currentDragPos{engine::Vec3{0}};
  rx::ReactiveProperty<float> timeDrag{0};
  rx::ReactiveProperty<float> timeDown{0};

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnCreate() override;

 private:
  engine::Routine CrtDown();
  engine::Routine CrtDrag();

  engine::Transform& DragTransform() const;
  engine::Vec3 DragPosition() const;
  void SetDragPosition(engine::Vec3 p);
  // A screen point in the working space (world, or the dragged transform's parent space).
  engine::Vec3 PointerPoint(engine::Vec2 screen) const;
  // A screen point in the dragged transform's parent space, whatever the working space.
  engine::Vec3 ParentLocalPoint(engine::Vec2 screen) const;
  // Tweens one axis (0 x, 1 y) of the dragged transform towards `target`.
  void Follow(int axis, float target);

  engine::Vec3 transformDownPosition{0};
  engine::Vec3 pointDownV3{0};
  engine::Vec3 pointsV3{0};
  engine::Vec3 mouseOldPosition{0};
  engine::Vec3 mousePosition{0};
};

}  // namespace app
