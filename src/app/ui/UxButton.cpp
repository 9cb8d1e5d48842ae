// Button wiring, the press, release and click handlers, the long-tap routine, the world's
// streams and the cached lookup.
#include "app/ui/UxButton.h"

#include "app/core/UxLookup.h"
#include "app/core/UxSound.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/PointerEvents.h"

namespace app {
namespace {

// Pointer input on a button becomes events on four subjects that the buttons of a world share.
// SetOnEnable connects the press, release and click handlers; a press starts the timed CrtLongTap
// routine, a release stops it, and the click that follows reads the isLongTap flag to decide
// whether to publish. The same world service holds the list that Lookup consults before it
// searches the scenes.
struct ButtonStatics {
  explicit ButtonStatics(engine::World&) {}
  std::vector<UxButton::CachedButton> listObject;
  rx::Subject<UxButton*> onClick;
  rx::Subject<UxButton*> onClickDown;
  rx::Subject<UxButton*> onClickUp;
  rx::Subject<UxButton*> onLongTap;
};

ButtonStatics& Statics() { return engine::World::Current().Service<ButtonStatics>(); }

// Waits in real time until `deadline` on the real clock. Deadlines count from the press, so
// frame lengths do not add up over the steps; a microsecond of slack absorbs the float sums
// of fixed steps.
engine::WaitRealtime UntilRealtime(const engine::World& world, double deadline) {
  return engine::WaitRealtime(static_cast<float>(deadline - world.GetClock().realtime - 1e-6));
}

template <class Pred>
UxButton* Lookup(std::string_view nameObject, Pred matches) {
  auto& cache = Statics().listObject;
  for (const UxButton::CachedButton& entry : cache) {
    UxButton* live = entry.button.Get();
    // A live button is matched by its present name and id, so a rename after caching is honoured;
    // only an entry whose button is gone falls back on the copy stored with it.
    if (live ? !matches(live->nameObject, live->id) : !matches(entry.nameObject, entry.id)) continue;
    if (live) return live;
    break;  // the first match is gone: search afresh
  }
  UxButton* found = FindInScenes<UxButton>([&](const UxButton& b) { return matches(b.nameObject, b.id); });
  if (!found) {
    LogMissing("Кнопки с действием", nameObject);
    return nullptr;
  }
  cache.push_back({found, found->nameObject, found->id});
  return found;
}

}  // namespace

std::vector<UxButton::CachedButton>& UxButton::listObject() { return Statics().listObject; }
rx::Subject<UxButton*>& UxButton::onClick() { return Statics().onClick; }
rx::Subject<UxButton*>& UxButton::onClickDown() { return Statics().onClickDown; }
rx::Subject<UxButton*>& UxButton::onClickUp() { return Statics().onClickUp; }
rx::Subject<UxButton*>& UxButton::onLongTap() { return Statics().onLongTap; }

UxButton* UxButton::GetButton(std::string_view nameObject, int id) {
  return Lookup(nameObject, [&](const std::string& n, int i) { return n == nameObject && i == id; });
}

// With ids 1 and 2 under one name, a live one cached earlier wins; with nothing cached, the scene
// search decides.
UxButton* UxButton::GetButton(std::string_view nameObject) {
  return Lookup(nameObject, [&](const std::string& n, int) { return n == nameObject; });
}

void UxButton::SetOnEnable() {
  wiring_.Clear();
  // Held apart from wiring_, which is emptied on each call; connected once, it serves the later
  // activations too.
  if (!wiringEnds_.Held()) wiringEnds_ = OnDeactivated().Connect([this] { wiring_.Clear(); });
  if (!btn) {
    btn = GetComponent<engine::ButtonWidget>();
    // An image set on another object stays when the own object has none.
    if (!btn)
      if (auto* own = GetComponent<engine::Image>()) image = own;
  }
  // The image takes precedence over the widget as the source of press and release. Clicks follow
  // the same choice below: from the image's pointer events, or from the widget's own OnClick.
  engine::SceneObject* source = image ? &image->Owner() : btn ? &btn->Owner() : nullptr;
  if (!source) {
    engine::Log::Error("У кнопки <b>" + Owner().Name() + "</b> нет ни изображения, ни кнопки: нажатия не слышны");
    return;
  }
  auto& events = engine::PointerEvents::On(*source);
  wiring_.Add(events.OnDown().Connect([this](engine::PointerEventData&) { OnPress(); }));
  wiring_.Add(events.OnUp().Connect([this](engine::PointerEventData&) { OnRelease(); }));
  if (image)
    wiring_.Add(events.OnClick().Connect([this](engine::PointerEventData&) { OnClickEvent(); }));
  else
    wiring_.Add(btn->OnClick().Connect([this] { OnClickEvent(); }));
}

void UxButton::OnPress() {
  onClickDown().OnNext(this);
  // Each press runs a routine of its own; a release stops the latest press's only.
  longTapRoutine_ = "CrtLongTap#" + std::to_string(++presses_);
  StartRoutine(longTapRoutine_, CrtLongTap());
}

void UxButton::OnRelease() {
  onClickUp().OnNext(this);
  // The routine is stopped before the progress is reset, because a stopped routine never reaches
  // its own final zero. isLongTap is left alone so that the click after this release can still see
  // it.
  if (!longTapRoutine_.empty()) StopRoutine(longTapRoutine_);
  longTapValue.SetValue(0);
}

void UxButton::OnClickEvent() {
  // A swallowed click skips the sound as well as the stream. With isUseLongTap off the flag is
  // ignored, and a click is published even after a long tap.
  if (isLongTap && isUseLongTap) {
    isLongTap = false;
    return;
  }
  onClick().OnNext(this);
  if (soundName == "-") return;
  UxSound::Play(soundName.empty() ? UxSound::TAP_CLIP_NAME : std::string_view(soundName), false, true, true);
}

engine::Routine UxButton::CrtLongTap() {
  constexpr int kSteps = 20;
  constexpr double kStepTime = TIME_LONG_TAP / kSteps;
  const engine::World& world = GetWorld();
  const double pressedAt = world.GetClock().realtime;
  longTapValue.SetValue(0);
  isLongTap = false;
  co_await UntilRealtime(world, pressedAt + TIME_DELAY_TAP);
  for (int i = 0; i < kSteps; ++i) {
    // Each of the 20 steps lasts 0.8 / 20 = 0.04 s. Progress shows 0.05 at 0.2 s after the press
    // and 1 at 0.96 s; the long tap fires at 1.0 s.
    longTapValue.SetValue(static_cast<float>(i + 1) / kSteps);
    co_await UntilRealtime(world, pressedAt + TIME_DELAY_TAP + (i + 1) * kStepTime);
  }
  // Set before publishing, so subscribers to onLongTap already see the flag raised.
  isLongTap = true;
  onLongTap().OnNext(this);
  longTapValue.SetValue(0);
}

void UxButton::Describe(engine::Inspector& out) const {
  out.Add("nameObject", nameObject);
  out.Add("id", id);
  out.Add("soundName", soundName);
  out.Add("isUseLongTap", isUseLongTap);
  out.Add("isLongTap", isLongTap);
  out.Add("longTapValue", longTapValue.Value());
  out.Add("source", image ? "image" : btn ? "button" : "none");
}

}  // namespace app
