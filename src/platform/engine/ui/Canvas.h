// The root of a UI tree: its rect is the whole reference canvas, centred on the canvas, and
// its sorting order ranks whole trees for drawing and hits (higher draws and hits above).
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/scene/Component.h"

namespace engine {

class Canvas final : public Component {
 public:
  // Trees with a higher order draw later and take hits first; equal orders keep scene order.
  // Only a canvas on a scene root ranks; elsewhere it is part of the tree it sits in.
  int sortingOrder = 0;

  // The reference canvas around the object's origin, which sits at the canvas centre.
  Rect LocalRect() const;

 protected:
  // Placed at once, so children built in the same build scope lay out against it.
  void OnAttach() override;
};

}  // namespace engine
