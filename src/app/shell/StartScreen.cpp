// The hub's start-up, button table, transitions, back key, links and info panel.
#include "app/shell/StartScreen.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/ads/AdsController.h"
#include "app/ads/OfferCoinsForAdvert.h"
#include "app/ads/UxAdsPopup.h"
#include "app/core/MsgBase.h"
#include "app/core/UxLab.h"
#include "app/core/UxShareData.h"
#include "app/core/UxSound.h"
#include "app/lighter/GameMode.h"
#include "app/progress/ProgressAssets.h"
#include "app/progress/Setting.h"
#include "app/progress/Stats.h"
#include "app/progress/UxPreferences.h"
#include "app/shell/LoadScreen.h"
#include "app/shell/PolicyLink.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxButtonLock.h"
#include "app/ui/UxUIAnimator.h"
#include "platform/device/Devices.h"
#include "platform/device/Quit.h"
#include "platform/device/ScreenSleep.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/UrlQuery.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/WidgetTweens.h"

namespace app {

namespace {

// Counted from 0 in the account row's values, so OpenMore needs a row of at least two.
constexpr std::size_t kStartScreenPublisherPosition = 1;

// The first active object of that name in the loaded scenes, depth first from their roots.
engine::SceneObject* StartScreenFindActive(engine::SceneObject& object, std::string_view name) {
  // Turning back at an inactive object loses nothing, since whatever lies below it is inactive in
  // the hierarchy too.
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.Name() == name) return &object;
  for (engine::SceneObject* child : object.Children())
    if (engine::SceneObject* found = StartScreenFindActive(*child, name)) return found;
  return nullptr;
}

engine::SceneObject* StartScreenFindActive(engine::World& world, std::string_view name) {
  // The active scene is searched before the persistent one, so its object wins when both have one
  // of that name.
  for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (engine::SceneObject* root : scene->Roots())
      if (engine::SceneObject* found = StartScreenFindActive(*root, name)) return found;
  return nullptr;
}

// A pointer signal of an object as a stream, so it can be delayed like any other.
rx::Observable<rx::Unit> StartScreenPointerStream(engine::Signal<engine::PointerEventData&>& signal) {
  // The signal is held by reference and connected only when someone subscribes, so the object that
  // owns it must still exist then. Each subscriber gets a connection of its own.
  return rx::Observable<rx::Unit>([&signal](std::function<void(const rx::Unit&)> h) {
    return rx::Subscription(signal.Connect([h = std::move(h)](engine::PointerEventData&) { h(rx::Unit{}); }));
  });
}

const AccountBase* StartScreenAccounts(engine::World& world) {
  // Setting's own table comes first; the asset's table stands in when there is no Setting or it
  // holds none.
  if (Setting* setting = Setting::Inst(); setting && setting->ab) return setting->ab.get();
  return ProgressAssets::Of(world).accounts.get();
}

}  // namespace

StartScreen* StartScreen::Inst() { return engine::InstanceCache<StartScreen, true>::Get(); }

// Setting is initialised before the streams are wired, and the splash comes last. A missing
// Setting or LoadScreen is logged and the hub still starts.
void StartScreen::OnCreate() {
  engine::World& world = GetWorld();
  if (Setting* setting = Setting::Inst())
    setting->Init();
  else
    engine::Log::Error("Нет <b>Setting</b> для стартового экрана <b>" + Owner().Name() + "</b>");
  RxCheat();
  RxButtons();
  RxSleep();
  // The splash is timed on the game clock, so a scale of 0 left from before would keep it up
  // without end.
  world.GetClock().timeScale = 1;
  if (isFakeLoading) return;
  LoadScreen* load = LoadScreen::Inst();
  if (!load) {
    engine::Log::Error("Нет <b>LoadScreen</b> для заставки стартового экрана <b>" + Owner().Name() + "</b>");
    return;
  }
  const Stats* stats = Stats::Inst();
  const bool test = stats && stats->stats && stats->stats->isTestMode;
  // The empty scene name asks LoadScreen for a plain timed splash: half a second in test mode,
  // three seconds otherwise.
  load->Load("", test ? 0.5f : 3.f);
}

void StartScreen::RxCheat() {
  engine::World& world = GetWorld();
  // Only an object active at this moment is found; one activated later is not wired.
  engine::SceneObject* cheat = StartScreenFindActive(world, "cheatBtn");
  if (!cheat) return;
  engine::PointerEvents& events = engine::PointerEvents::On(*cheat);
  // A press is delivered five seconds late, so god mode comes on only if the finger is still down
  // by then. The click sound is the sign that it worked.
  StartScreenPointerStream(events.OnDown())
      .Delay(world, 5)
      .Subscribe([](const rx::Unit&) {
        if (Setting* setting = Setting::Inst()) setting->isGodMode = true;
        UxSound::Click();
      })
      .AddTo(cheat_);
  // The release clears cheat_, which holds both streams: a press still waiting out its five
  // seconds is dropped, and later presses are not heard.
  StartScreenPointerStream(events.OnUp()).Subscribe([this](const rx::Unit&) { cheat_.Clear(); }).AddTo(cheat_);
}

// Wires button names to actions. Groups are looked up at the click, not while the table is built:
// 0 is the start screen, 1 the chooser and 2 the lighter.
void StartScreen::RxButtons() {
  // Each entry: the button's name and what a click on it does.
  const std::pair<const char*, std::function<void()>> table[] = {
      {"play", [this] { ChangeScreen(Group(1), Group(0), 2); }},
      {"more", [this] { OpenMore(); }},
      {"policy", [this] { OpenPolicy(); }},
      {"back_choose", [this] { ChangeScreen(Group(0), Group(1), 3); }},
      {"back_play", [this] { ChangeScreen(Group(1), Group(2), 3); }},
      {"choose", [this] { ChangeScreen(Group(2), Group(1), 3); }},
      {"info", [this] { ShowInfo(); }},
      {"info_close", [this] { CloseInfo(); }},
  };
  // The table is local to this call, so the handlers below take copies of the name and the action.
  for (const auto& [name, action] : table) {
    UxButton::onClick()
        // A lock button's click reaches the screens through its own stream, and only once its
        // item is open: taken here too, a tap on a locked "choose" would both offer the item and
        // move on without it.
        .Where([name = std::string(name)](UxButton* b) {
          return b->nameObject == name && !dynamic_cast<UxButtonLock*>(b);
        })
        .Subscribe([action = action](UxButton*) { action(); })
        .AddTo(*this);
  }
  UxButtonLock::onClickLockButton()
      .Where([](UxButtonLock* b) { return b->nameObject == "choose"; })
      .Subscribe([this](UxButtonLock* b) {
        // The chosen id is stored before the transition begins, so the lighter's screen is
        // activated with it already in place.
        if (Setting* setting = Setting::Inst()) setting->choose = b->id;
        ChangeScreen(Group(2), Group(1), 3);
      })
      .AddTo(*this);
}

// Passes the sleep preference on to the device; on means the screen may sleep.
void StartScreen::RxSleep() {
  UxPreferences::Of(GetWorld())
      .sleepEnabled.Subscribe([this](bool on) { device::Devices::Of(GetWorld()).screenSleep->Allow(on); })
      .AddTo(*this);
}

void StartScreen::OnUpdate() { TestBackKey(); }

// At most one action a press: quit from the start screen, go from the chooser to the start, or go
// from the lighter to the chooser. The chooser and lighter branches need an interactable group,
// and ChangeScreen takes that away during a transition, so a second press midway does not start
// another one there.
void StartScreen::TestBackKey() {
  if (!engine::Input::Of(GetWorld()).BackPressedThisFrame()) return;
  // The ad popup owns the key while it is open and in the frame the key closed it.
  if (Ads::UxAdsPopup::TookBackKey()) return;
  engine::CanvasGroup* start = Group(0);
  engine::CanvasGroup* chooser = Group(1);
  engine::CanvasGroup* lighter = Group(2);
  if (!start || !chooser || !lighter) return;  // Group has logged it
  if (start->Owner().ActiveSelf()) {
    device::Quit::Of(GetWorld()).Request();
    return;
  }
  if (chooser->Owner().ActiveSelf() && chooser->interactable) {
    UxSound::Click();
    ChangeScreen(start, chooser, 3);
    return;
  }
  // Both groups are active while one replaces the other, so the lighter answers the key only once
  // the chooser is gone.
  if (!chooser->Owner().ActiveSelf() && lighter->Owner().ActiveSelf() && lighter->interactable) {
    UxSound::Click();
    Back();
  }
}

// Swaps two groups in one of four modes: 0 cuts, 1 cross-fades, 2 slides both, 3 slides only one.
// The animated modes start tweens and return at once; a delayed step after kTimeChange hides the
// old group and unlocks both.
void StartScreen::ChangeScreen(engine::CanvasGroup* show, engine::CanvasGroup* hide, int mode) {
  if (!show || !hide) {
    engine::Log::Error("Нет группы экрана для перехода у <b>" + Owner().Name() + "</b>");
    return;
  }
  if (mode < 0 || mode > 3) {
    // A cut leaves both groups usable, where a half-made transition would lock them.
    engine::Log::Error("Перехода <b>" + std::to_string(mode) + "</b> не существует, экран сменится сразу");
    mode = 0;
  }
  static constexpr const char* kModes[] = {"cut", "cross-fade", "push", "cover"};
  engine::Log::Info("screen: " + hide->Owner().Name() + " -> " + show->Owner().Name() + " (" + kModes[mode] + ")");
  Ads::AdsController::ShowInterstitial();
  // Both groups stay locked until the after-step, so a tap during the movement cannot start a
  // second transition over the first.
  hide->interactable = false;
  show->interactable = false;
  // A cross-fade leaves the group it hid at alpha 0, so a group coming back by another mode would
  // be invisible without this.
  show->alpha = 1;

  engine::Transform& showTrans = show->GetTransform();
  engine::Transform& hideTrans = hide->GetTransform();
  // A group later in the list comes in from the right, an earlier one from the left. On a canvas
  // 1080 wide, going from group 0 to group 1 starts the new one at x = 1080, and going back starts
  // it at -1080.
  const float d = IndexOf(show) > IndexOf(hide) ? 1.f : -1.f;
  bool settle = true;  // whether the after-step is scheduled
  switch (mode) {
    case 0:
      hide->Owner().SetActive(false);
      show->Owner().SetActive(true);
      // Nothing is left to wait for after a cut, so both groups are unlocked here and the
      // after-step is skipped.
      show->interactable = true;
      hide->interactable = true;
      settle = false;
      break;
    case 1:
      // Made transparent before it is activated, so it does not flash at full strength.
      show->alpha = 0;
      show->Owner().SetActive(true);
      tween::Fade(*show, 1, kTimeChange);
      tween::Fade(*hide, 0, kTimeChange);
      break;
    default: {
      // A width of 0, when the canvas is missing, makes the slides stand still; the after-step
      // still completes the change.
      const float w = Width();
      showTrans.SetLocalPosition({d * w, 0, 0});
      show->Owner().SetActive(true);
      if (mode == 2) {
        tween::LocalX(showTrans, 0, kTimeChange);
        // The old group leaves on the side opposite the new one's entry: with d = 1 and a width of
        // 1080 it ends at x = -1080.
        tween::LocalX(hideTrans, -d * w, kTimeChange);
      } else if (d > 0) {
        // Going forward in mode 3, only the new group moves and the old one stays in place beneath
        // the change until the after-step hides it.
        tween::LocalX(showTrans, 0, kTimeChange);
      } else {
        // Going back in mode 3, the roles are reversed: the shown group is put in its final place
        // at once and the old one slides off to the right.
        engine::Vec3 at = showTrans.LocalPosition();
        at.x = 0;
        showTrans.SetLocalPosition(at);
        tween::LocalX(hideTrans, w, kTimeChange);
      }
      break;
    }
  }
  if (settle) {
    // References instead of raw pointers, because either group may be destroyed before the delay
    // is over; each is tested again when the step runs.
    engine::Ref<engine::CanvasGroup> showRef(show);
    engine::Ref<engine::CanvasGroup> hideRef(hide);
    tween::ManagerOf(*this)
        .DelayedCall(kTimeChange,
                     [showRef, hideRef, slid = mode != 1] {
                       if (engine::CanvasGroup* h = hideRef.Get()) {
                         // Deactivated before it is moved back to the origin, so the old group is
                         // not seen jumping back over the new one. A cross-fade moved nothing and
                         // skips the move.
                         h->Owner().SetActive(false);
                         if (slid) h->GetTransform().SetLocalPosition({0, 0, 0});
                         h->interactable = true;
                       }
                       if (engine::CanvasGroup* s = showRef.Get()) s->interactable = true;
                     })
        .SetTarget(*this);
  }

  // The animators' cue outlives the hub: it only resets widgets by name.
  const int shown = IndexOf(show);
  // The lighter, and a group that is not in the list, have no animator to cue.
  const char* animator = shown == 0 ? "start" : shown == 1 ? "choose" : nullptr;
  if (animator) {
    // The widgets are reset now, while the screen is coming in, and set to state 1 after
    // kTimeChange, when the movement has ended.
    UxUIAnimator::SetDefault(animator);
    tween::ManagerOf(*this).DelayedCall(kTimeChange,
                                        [name = std::string(animator)] { UxUIAnimator::SetState(name, 1); });
  }
}

// Closes the lighter first, then cross-fades to the chooser, and last publishes the message that
// asks for the rating prompt. A missing GameMode is logged and does not keep the user on the
// lighter's screen.
void StartScreen::Back() {
  if (GameMode* mode = GameMode::Inst())
    mode->CloseLighter();
  else
    engine::Log::Error("Нет <b>GameMode</b>, зажигалка не закрыта");
  ChangeScreen(Group(1), Group(2), 1);
  Publish(GetWorld(), MsgBase::Create(this, UxShareData::MSG_SHOW_RATE_US, true));
}

void StartScreen::btnShowAds() {
  UxSound::Click();
  Ads::OfferCoinsForAdvert();
}

void StartScreen::OpenMore() {
  engine::World& world = GetWorld();
  const AccountBase* accounts = StartScreenAccounts(world);
  // Without accounts an empty row is used, so that case and a row that is too short end in the
  // same logged error below.
  const AccountBase::Accounts row = accounts ? accounts->GetAccounts() : AccountBase::Accounts{};
  if (row.value.size() <= kStartScreenPublisherPosition) {
    engine::Log::Error("У аккаунта нет имени издателя для ссылки <b>more</b>");
    return;
  }
  const std::string& base = ProgressAssets::Of(world).build->storePublisherSearchUrl;
  const std::string& publisher = row.value[kStartScreenPublisherPosition];
  // The search goes into the query parameter q as "pub:" followed by the publisher's name.
  device::Devices::Of(world).urls->Open(device::WithQuery(base, {{"q", "pub:" + publisher}}));
}

void StartScreen::OpenPolicy() {
  engine::World& world = GetWorld();
  const AccountBase* accounts = StartScreenAccounts(world);
  if (!accounts) return;
  // PolicyUrl logs a row without an address, so an empty result is dropped here with no second
  // message.
  const std::string url = PolicyUrl(*accounts, "policy");
  if (!url.empty()) device::Devices::Of(world).urls->Open(url);
}

void StartScreen::ShowInfo() {
  engine::SceneObject* tpl = infoTemplate.Get();
  engine::RectTransform* canvas = mainCanvasRect.Get();
  if (!tpl || !canvas) {
    engine::Log::Error("Нет шаблона или холста для панели <b>Info</b> у <b>" + Owner().Name() + "</b>");
    return;
  }
  engine::SceneObject* info = UxLab::SpawnObj(*tpl, &canvas->GetTransform(), {0, 0, 0}, {1, 1, 1}, true);
  if (!info) return;  // SpawnObj has logged it
  // CloseInfo finds the panel by this name, so the two must stay the same.
  info->SetName("Info");
  info->SetActive(true);
}

void StartScreen::CloseInfo() {
  engine::RectTransform* canvas = mainCanvasRect.Get();
  if (!canvas) return;
  // Looks the panel up by name instead of keeping a pointer, so closing when none is open does
  // nothing.
  if (engine::SceneObject* info = UxLab::FindChildObj(canvas->GetTransform(), "Info")) info->Destroy();
}

// Empties the whole store, PolicyAccept's key included, so the policy is asked for again the next
// time that component starts.
void StartScreen::deletePrefs() { GetWorld().Store().DeleteAll(); }

engine::CanvasGroup* StartScreen::Group(int index) const {
  // A negative index turns into a very large unsigned number, so the one bounds check below covers
  // both ends.
  const auto i = static_cast<std::size_t>(index);
  engine::CanvasGroup* group = i < screenCanvasGroup.size() ? screenCanvasGroup[i].Get() : nullptr;
  if (!group)
    engine::Log::Error("Группы экрана <b>" + std::to_string(index) + "</b> нет у <b>" + Owner().Name() + "</b>");
  return group;
}

// A group not in the list gives -1, which ChangeScreen treats as lying before group 0 when it
// picks a direction.
int StartScreen::IndexOf(const engine::CanvasGroup* group) const {
  for (std::size_t i = 0; i < screenCanvasGroup.size(); ++i)
    if (screenCanvasGroup[i].Get() == group) return static_cast<int>(i);
  return -1;
}

// The width in the canvas's own local units, used as the distance of a slide.
float StartScreen::Width() const {
  if (engine::RectTransform* canvas = mainCanvasRect.Get())
    if (const std::optional<engine::Rect> rect = engine::LocalRectOf(canvas->Owner())) return rect->w;
  engine::Log::Error("Нет холста <b>mainCanvasRect</b> у <b>" + Owner().Name() + "</b>, экран не сдвинется");
  return 0;
}

// The other streams are tied to the component itself; cheat_ is a separate set, so that a release
// can empty it alone, and needs clearing here.
void StartScreen::OnDestroy() { cheat_.Clear(); }

void StartScreen::Describe(engine::Inspector& out) const {
  out.Add("groups", static_cast<int>(screenCanvasGroup.size()));
  out.Add("mainCanvasRect", mainCanvasRect.Get() != nullptr);
  out.Add("infoTemplate", infoTemplate ? infoTemplate->Name() : std::string());
  out.Add("isFakeLoading", isFakeLoading);
  out.Add("cheatArmed", cheat_.Size() > 0);
}

}  // namespace app
