// Wiring of the lighter's components to the objects of its view, plus the desktop stand-ins
// for the torch and the vibration motor.
#include "app/scene/LighterScreen.h"

#include "app/core/UxSound.h"
#include "app/lighter/CoverLighter.h"
#include "app/lighter/Flame.h"
#include "app/lighter/FlashLight.h"
#include "app/lighter/GameMode.h"
#include "app/lighter/RoundSpin.h"
#include "app/lighter/UxDrager.h"
#include "app/progress/Setting.h"
#include "app/progress/Stats.h"
#include "app/scene/BurnTime.h"
#include "app/scene/FlameBreath.h"
#include "app/scene/FlameTouch.h"
#include "app/scene/FlameWave.h"
#include "app/scene/LidBounce.h"
#include "app/scene/LidFlickSpeed.h"
#include "app/scene/LidHint.h"
#include "app/scene/LighterSound.h"
#include "app/scene/LighterView.h"
#include "app/scene/UiBuild.h"
#include "app/ui/UxButton.h"
#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/device/TiltKeys.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/ToggleWidget.h"

namespace app {
namespace {

using engine::Vec3;

// The torch's switch on screen, and T on the keyboard for the same. While the desktop's
// stand-in camera burns, a white veil lights the screen. The torch goes out with the screen.
class TorchSwitch : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }  // a key or the toggle lights it
  engine::Ref<FlashLight> torch;
  engine::Ref<engine::ToggleWidget> toggle;
  engine::Ref<engine::Image> veil;
  // The torch on the button: the accent while it burns.
  engine::Ref<engine::Image> icon;

 protected:
  void OnStart() override {
    if (engine::ToggleWidget* t = toggle.Get())
      onToggled_ = t->OnValueChanged().Connect([this](bool on) {
        UxSound::Click();
        if (FlashLight* f = torch.Get()) f->FlashToggle(on);
        if (engine::Image* i = icon.Get()) i->color = on ? ui::kAccent : ui::kInk;
      });
  }
  void OnUpdate() override {
    engine::ToggleWidget* t = toggle.Get();
    if (t && engine::Input::Of(GetWorld()).KeyPressedThisFrame(engine::Key::T)) t->SetIsOn(!t->IsOn());
    auto* desk = dynamic_cast<device::DesktopCameraBridge*>(device::Devices::Of(GetWorld()).camera.get());
    if (engine::Image* v = veil.Get()) v->color.a = desk && desk->TorchLit() ? 0.85f : 0.f;
  }
  void OnDeactivate() override {
    if (FlashLight* f = torch.Get()) f->FlashDestroy();
    if (engine::ToggleWidget* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
    if (engine::Image* i = icon.Get()) i->color = ui::kInk;
  }

 private:
  engine::Connection onToggled_;
};

// Shakes the lighter by a few units while the stand-in motor buzzes.
class BuzzShake : public engine::Component {
 public:
  bool NeedsFrames() const override {
    auto* buzz = dynamic_cast<device::VisibleVibration*>(device::Devices::Of(GetWorld()).vibration.get());
    return buzz && buzz->Buzzing();
  }

 protected:
  void OnStart() override { rest_ = GetTransform().LocalPosition(); }
  void OnUpdate() override {
    auto* buzz = dynamic_cast<device::VisibleVibration*>(device::Devices::Of(GetWorld()).vibration.get());
    if (!buzz) return;
    buzz->Advance(GetWorld().GetClock().unscaledDeltaTime);
    engine::Random& rnd = GetWorld().GetRandom();
    GetTransform().SetLocalPosition(buzz->Buzzing() ? rest_ + Vec3(rnd.Range(-6.f, 6.f), rnd.Range(-6.f, 6.f), 0)
                                                    : rest_);
  }

 private:
  Vec3 rest_{0, 0, 0};
};

// The back key leaves the lighter, as the screen's back button does.
class BackKey : public engine::Component {
 public:
  bool NeedsFrames() const override { return false; }
  engine::Ref<GameMode> mode;

 protected:
  void OnUpdate() override {
    if (engine::Input::Of(GetWorld()).BackPressedThisFrame())
      if (GameMode* m = mode.Get()) m->Back();
  }
};

// A drag handle: an invisible object that follows the finger, so the drag area itself stays
// where the user expects it. Handles live in `space`, whose origin is the canvas corner: a
// drag that starts on the origin of its working space is ignored, and no finger on a drag
// area can land there.
UxDrager& AddDrager(engine::SceneObject& space, engine::SceneObject& area, engine::Image& hit, bool moveX,
                    float timeMove) {
  engine::SceneObject& handle = area.GetWorld().CreateObject(area.Name() + "Handle", &space);
  handle.GetTransform().SetPosition(area.GetTransform().Position());
  auto& drager = area.AddComponent<UxDrager>();
  drager.dragTrans = &handle;
  drager.imageForClick = &hit;
  drager.isMoveX = moveX;
  drager.timeMove = timeMove;
  return drager;
}

}  // namespace

GameMode& BuildLighterGroup(engine::SceneObject& canvas, const LighterScreenOptions& options) {
  engine::World& world = canvas.GetWorld();
  world.Service<device::TiltKeys>();
  // First: the shown skin and the view's art decode in parallel, and the view finds them ready.
  const LighterSkinSprites skins = LoadLighterSkinSprites(engine::Resources::Of(world), options.skin);
  const LighterView view = BuildLighterView(canvas, options.skin);
  view.root->AddComponent<BuzzShake>();

  engine::SceneObject& dragSpace = world.CreateObject("dragSpace", &canvas);
  dragSpace.GetTransform().SetPosition({0, 0, 0});
  // Short follow times: the lid and the wheel read the handle's steps, so a handle that lags
  // far behind the finger would make the lid sluggish and a quick strike too weak to spark.
  // The lid's handle jumps to the finger (a follow tween moves first the frame after the move,
  // so each step is a whole frame of the finger's travel); an eased follow shrank a flick's
  // steps below the flick length.
  UxDrager& lidDrag = AddDrager(dragSpace, *view.coverDrag, *view.coverDragImage, true, 0.f);
  UxDrager& wheelDrag = AddDrager(dragSpace, *view.roundDrag, *view.roundDragImage, false, 0.08f);

  auto& lid = view.root->AddComponent<CoverLighter>();
  lid.drager = &lidDrag;
  lid.coverTrans = view.coverTrans;
  lid.hookTrans = view.hookTrans;
  lid.coverRangeAngle = view.coverRangeAngle;
  // 2400 canvas units a second (the lid's own height in a tenth of a second; 40 a frame at
  // 60 Hz) is a flick; a deliberate drag stays well under it.
  view.root->AddComponent<LidFlickSpeed>().lid = &lid;
  auto& bounce = view.root->AddComponent<LidBounce>();
  bounce.cover = &lid;

  auto& wheel = view.root->AddComponent<RoundSpin>();
  wheel.drager = &wheelDrag;
  wheel.roundTrans = view.roundTrans;
  wheel.sparkParticke = view.sparkParticke;
  wheel.sparkFlashParticke = view.sparkFlashParticke;

  auto& flame = view.flame->AddComponent<Flame>();
  flame.flameTrans = view.flameTrans;
  flame.bonesTrans = view.bonesTrans;
  flame.ikMainTrans = view.ikMainTrans;
  flame.ikDopTrans = view.ikDopTrans;
  if (SmokeWisp* smoke = view.smoke.Get()) smoke->flame = &flame;
  // Blowing it out: the microphone listens only while this flame burns with the switch on.
  auto& breath = view.root->AddComponent<FlameBreath>();
  breath.flame = &flame;
  breath.flicker = view.flameFlicker;
  breath.sway = view.flameSway;

  // The phone's motion swings, flutters and blows out the flame (the "WaveEnabled" switch).
  auto& wave = view.root->AddComponent<FlameWave>();
  wave.flame = &flame;
  wave.sway = view.flameSway;
  wave.flicker = view.flameFlicker;
  wave.lid = &lid;
  // A finger bends the flame and warms the lighter (the "TouchEnabled" switch).
  auto& touch = view.root->AddComponent<FlameTouch>();
  touch.flame = &flame;
  touch.sway = view.flameSway;
  touch.flicker = view.flameFlicker;
  touch.bones = view.bonesTrans;
  touch.warmGlow = view.warmGlow;
  touch.chimney = view.chimney;

  auto& sound = view.root->AddComponent<LighterSound>();
  sound.flame = view.flame;
  sound.bonesTrans = view.bonesTrans;
  sound.flameState = &flame;
  sound.wheel = view.roundTrans;

  auto& mode = canvas.AddComponent<GameMode>();
  mode.initProgress = [] {
    if (Setting* setting = Setting::Inst()) setting->Init();
  };
  mode.flame = &flame;
  mode.coverLighter = &lid;
  mode.roundSpin = &wheel;
  mode.lighterUpImage = view.lighterUpImage;
  mode.lighterDownImage = view.lighterDownImage;
  mode.listLighterDownSprite.assign(skins.down.begin(), skins.down.end());
  mode.listLighterUpSprite.assign(skins.up.begin(), skins.up.end());
  mode.loadSkin =
      [&world](int index) -> std::pair<std::shared_ptr<const engine::Sprite>, std::shared_ptr<const engine::Sprite>> {
    return LoadLighterSkin(engine::Resources::Of(world), index);
  };
  mode.chooseLighterSkin.SetValue(options.skin);
  mode.ApplySkin(options.skin);

  auto& veilImage = ui::AddImage(ui::Fill(canvas, "torchLight"), {}, {1, 0.98f, 0.92f, 0});
  veilImage.raycastTarget = false;

  // Top corners: the back button (top left) and the torch's switch (top right).
  ui::RoundBackButton(canvas, "back_play", {110, -110}, {160, 160}, {0, 1});

  // The torch: a round button with a torch on it, warm and glowing while it burns.
  engine::SceneObject& torchArea = ui::Rect(canvas, "torch", {-110, -110}, {160, 160}, {1, 1});
  auto& torchToggle = torchArea.AddComponent<engine::ToggleWidget>();
  torchToggle.sprite = engine::Resources::Of(world).LoadSprite("sprites/ui/button_round", {160, 160});
  torchToggle.color = engine::Color::White();
  auto& torchGlow = ui::AddImage(ui::Rect(torchArea, "lit", {0, 0}, {300, 300}), "sprites/fx/glow");
  torchGlow.raycastTarget = false;
  torchToggle.graphic = &torchGlow;
  auto& torchIcon = ui::Icon(torchArea, "icon", "sprites/ui/torch", {0, 0}, 96);
  torchIcon.color = ui::kInk;
  ui::Label(ui::Rect(canvas, "torchLabel", {-110, -215}, {260, 50}, {1, 1}), "Torch", "Фонарь", 34, ui::kMuted).wrap =
      false;
  // The burn counter, between the two top buttons and over the torch's veil, so it reads with
  // the torch on too.
  BuildBurnTime(canvas, flame, view.flameFlicker.Get());
  BuildLidHint(canvas, lid);  // over the lighter and the torch's veil; it takes no taps
  auto& torchSwitch = canvas.AddComponent<TorchSwitch>();
  torchSwitch.torch = &canvas.AddComponent<FlashLight>();
  torchSwitch.toggle = &torchToggle;
  torchSwitch.icon = &torchIcon;
  torchSwitch.veil = &veilImage;
  return mode;
}

void BuildLighterScreen(engine::World& world, const LighterScreenOptions& options) {
  engine::World::BuildScope scope(world);
  engine::SceneObject& canvas = ui::CanvasRoot(world, "lighterScreen");
  // The coins and the items' locks, and the authors' tuning: kept across scene loads.
  engine::SceneObject& progress = world.CreateObject("progress");
  progress.AddComponent<Setting>();
  progress.AddComponent<Stats>();
  GameMode& mode = BuildLighterGroup(canvas, options);
  canvas.AddComponent<BackKey>().mode = &mode;
}

}  // namespace app
