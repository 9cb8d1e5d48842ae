// Raycast and the per-pointer press, click and drag state machine.
#include "platform/engine/ui/EventSystem.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Graphic.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/DrawOrder.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
namespace {

// Turns each frame's pointer events into handler calls. An early frame hook runs ProcessFrame,
// which passes each event to OnDown, OnMove or OnUp with the state kept for its pointer id. Those
// raycast first, drop a hit that a non-interactable group absorbed, and climb from the hit object
// to the nearest parent with the wanted handler. Press, click, drag and hover targets stay in the
// state as Refs between events, and are looked up again when needed.
template <class H>
bool Handles(const SceneObject& o) {
  // Disabled handlers do not count, so the search in HandlerObject goes on to the parent.
  for (const auto& c : o.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<const H*>(c.get())) return true;
  return false;
}

// The hit object or the nearest parent that handles H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (Handles<H>(*o)) return o;
  return nullptr;
}

// Calls every active, enabled H on `target`. A handler's exception is logged, not passed on.
template <class H, class Call>
void Send(SceneObject* target, PointerEventData& e, Call call) {
  if (!target) return;
  std::vector<Ref<Component>> handlers;  // handlers may add or destroy components
  for (const auto& c : target->Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.Get();
    // An earlier handler in this loop may have destroyed or disabled this one, so both are checked
    // just before the call.
    if (!c || !c->IsActiveAndEnabled()) continue;
    World::Guard("pointer handler", c, [&] { call(*dynamic_cast<H*>(c), e); });
  }
}

bool HasRaycastTarget(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->IsActiveAndEnabled() && g->IsRaycastTarget())
      return true;
  return false;
}

// Every enabled filter must accept the point; an object without filters accepts it.
bool FiltersAccept(const SceneObject& o, Vec2 p) {
  for (const auto& c : o.Components()) {
    const auto* f = dynamic_cast<const HitFilter*>(c.get());
    if (!f || !c->IsActiveAndEnabled()) continue;
    bool valid = false;  // a filter that throws refuses the hit
    World::Guard("hit filter", c.get(), [&] { valid = f->IsRaycastLocationValid(p); });
    if (!valid) return false;
  }
  return true;
}

}  // namespace

bool EventSystem::PressTaken(Vec2 canvasPoint) {
  const Hit hit = Raycast(canvasPoint);
  if (!hit.object) return false;
  if (!hit.deliver) return true;
  // Enter and exit handlers are left out, so an object that only reacts to hovering does not take
  // the press.
  return HandlerObject<PointerDownHandler>(hit.object) || HandlerObject<PointerUpHandler>(hit.object) ||
         HandlerObject<PointerClickHandler>(hit.object) || HandlerObject<BeginDragHandler>(hit.object) ||
         HandlerObject<DragHandler>(hit.object) || HandlerObject<EndDragHandler>(hit.object);
}

EventSystem::EventSystem(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FramePhase::Early, [this] { ProcessFrame(); });
}

EventSystem::Hit EventSystem::Raycast(Vec2 p) {
  struct Candidate {
    SceneObject* object;
    GroupState state;
  };
  std::vector<Candidate> candidates;
  VisitInDrawOrder(world_, [&](SceneObject& o, const GroupState& state) {
    if (state.blocksRaycasts && HasRaycastTarget(o)) candidates.push_back({&o, state});
  });
  // Candidates were gathered in draw order, so the reverse walk tries what was drawn last, and so
  // lies on top, first.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    SceneObject& o = *it->object;
    const auto rect = LocalRectOf(o);
    if (!rect) continue;
    const auto local = CanvasToLocal(o.GetTransform(), p);
    // The rect is tested in the object's local space, which allows for turned and scaled objects,
    // while filters get the canvas point.
    if (!local || !rect->Contains(*local) || !FiltersAccept(o, p)) continue;
    return {&o, it->state.interactable};
  }
  return {};
}

void EventSystem::ProcessFrame() {
  // Copy: handlers may feed the input while we read it.
  const std::vector<PointerEvent> events = engine::Input::Of(world_).PointerEvents();
  for (const PointerEvent& ev : events) {
    // Creates a fresh state the first time a pointer id is seen.
    PointerState& st = pointers_[ev.pointerId];
    switch (ev.type) {
      case PointerEvent::Type::Down: OnDown(st, ev.position, ev.pointerId); break;
      case PointerEvent::Type::Move: OnMove(st, ev.position, ev.pointerId); break;
      case PointerEvent::Type::Up: OnUp(st, ev.position, ev.pointerId); break;
    }
    // Touch pointers end with their release; the mouse (pointer 0) keeps hovering.
    if (ev.type == PointerEvent::Type::Up && ev.pointerId != 0) pointers_.erase(ev.pointerId);
  }
}

// The delta is taken against st.lastPosition, so OnMove and OnUp call this before storing the new
// position: from (10, 10) to (13, 14) it is (3, 4).
PointerEventData EventSystem::MakeData(const PointerState& st, Vec2 p, int id, SceneObject* hit) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p;
  e.pressPosition = st.pressPosition;
  e.delta = p - st.lastPosition;
  e.hitObject = hit;
  e.pressedObject = st.pressHit.Get();
  e.draggedObject = st.dragTarget.Get();
  e.dragging = st.dragging;
  return e;
}

void EventSystem::UpdateHover(PointerState& st, SceneObject* hit, PointerEventData& e) {
  SceneObject* now = HandlerObject<PointerEnterHandler>(hit);
  SceneObject* before = st.hovered.Get();
  // Handler objects are compared, not hit objects, so moving between two children of one handler
  // sends neither exit nor enter.
  if (now == before) return;
  Send<PointerExitHandler>(before, e, [](PointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
  st.hovered = now;
  Send<PointerEnterHandler>(now, e, [](PointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
}

// Does nothing unless a drag has begun. Both flags are cleared before the send, so OnEndDrag sees
// dragging as false.
void EventSystem::EndDrag(PointerState& st, PointerEventData& e) {
  if (!st.dragging) return;
  st.dragging = false;
  e.dragging = false;
  Send<EndDragHandler>(st.dragTarget.Get(), e, [](EndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
}

void EventSystem::OnDown(PointerState& st, Vec2 p, int id) {
  if (st.down) {
    // A second press without a release: close the first one quietly.
    PointerEventData e = MakeData(st, p, id, nullptr);
    EndDrag(st, e);
  }
  const Hit hit = Raycast(p);
  SceneObject* target = hit.deliver ? hit.object : nullptr;
  st.down = true;
  st.dragging = false;
  st.pressPosition = st.lastPosition = p;
  st.pressHit = target;
  st.clickTarget = HandlerObject<PointerClickHandler>(target);
  st.dragTarget = nullptr;
  // One object receives the whole drag: the nearest with any of the three drag handlers, even if
  // the others are handled further up.
  for (SceneObject* o = target; o; o = o->Parent())
    if (Handles<BeginDragHandler>(*o) || Handles<DragHandler>(*o) || Handles<EndDragHandler>(*o)) {
      st.dragTarget = o;
      break;
    }
  // Built after the state is reset, so handlers see the new press and a zero delta.
  PointerEventData e = MakeData(st, p, id, target);
  UpdateHover(st, target, e);
  Send<PointerDownHandler>(HandlerObject<PointerDownHandler>(target), e,
                           [](PointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
}

void EventSystem::OnMove(PointerState& st, Vec2 p, int id) {
  const Hit hit = Raycast(p);
  SceneObject* target = hit.deliver ? hit.object : nullptr;
  PointerEventData e = MakeData(st, p, id, target);
  st.lastPosition = p;
  UpdateHover(st, target, e);
  if (!st.down || !st.dragTarget) return;
  // Measured from the press point, so slow movement adds up. With a threshold of 10, exactly 10
  // units away is not yet a drag.
  if (!st.dragging && glm::length(p - st.pressPosition) > dragThreshold) {
    st.dragging = e.dragging = true;
    Send<BeginDragHandler>(st.dragTarget.Get(), e, [](BeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
  }
  // The move that begins a drag also delivers its first OnDrag, right after OnBeginDrag.
  if (st.dragging) Send<DragHandler>(st.dragTarget.Get(), e, [](DragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::OnUp(PointerState& st, Vec2 p, int id) {
  const Hit hit = Raycast(p);
  SceneObject* target = hit.deliver ? hit.object : nullptr;
  PointerEventData e = MakeData(st, p, id, target);
  st.lastPosition = p;
  if (st.down) {
    st.down = false;
    // The release goes to the pressed object's handler, wherever the pointer is now.
    Send<PointerUpHandler>(HandlerObject<PointerUpHandler>(st.pressHit.Get()), e,
                           [](PointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    SceneObject* click = st.clickTarget.Get();
    // Press and release may hit different children, as long as both lead to the same click
    // handler. A drag in between does not cancel the click.
    if (click && HandlerObject<PointerClickHandler>(target) == click)
      Send<PointerClickHandler>(click, e, [](PointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    // Comes after the click, so up and click handlers can still read e.dragging as true when a
    // drag is ending.
    EndDrag(st, e);
    st.pressHit = st.clickTarget = st.dragTarget = nullptr;
  }
  // A lifted finger hovers nothing any more.
  UpdateHover(st, id != 0 ? nullptr : target, e);
}

bool EventSystem::IsPointerDown(int pointerId) const {
  // Uses find rather than operator[], so asking about an unknown pointer returns false without
  // creating state for it.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsDragging(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.dragging;
}

}  // namespace engine
