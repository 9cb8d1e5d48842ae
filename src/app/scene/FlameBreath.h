// Blowing on the flame: with "Blow it out" on, the microphone listens while the lighter screen
// shows a lit flame, and only then (it is closed when the flame goes out, the switch goes off,
// the screen leaves or the app loses the focus). A soft breath makes the flame flutter and bends
// it over to the right in gusts (a lean reads at once, where a stretch upwards would be lost in
// the flicker); a strong one puts it out with its usual animation (the smoke follows by itself).
// The microphone is the world's CaptureDevice service; a world without one hears nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/lighter/Flame.h"
#include "app/scene/BreathDetector.h"
#include "app/scene/FlameFlicker.h"
#include "app/scene/FlameSway.h"
#include "platform/engine/audio/CaptureDevice.h"

namespace app {

class FlameBreath : public engine::Component {
 public:
  bool NeedsFrames() const override { return Listening(); }
  engine::Ref<Flame> flame;
  engine::Ref<FlameFlicker> flicker;  // optional: a breath flutters it
  engine::Ref<FlameSway> sway;        // optional: a breath bends the flame
  int rate = 16000;                   // asked of the microphone; the detector takes what it gives
  // The bend at full strength, in the sway goal's units (the lean is -500..500 on x), and the
  // gusts' pace: it wavers between two thirds of that and all of it.
  engine::Vec2 bend{240, 0};
  float gustHz = 2.6f;

  bool Listening() const { return mic_ && mic_->IsOpen(); }
  float Strength() const { return strength_; }

 protected:
  void Describe(engine::Inspector& out) const override;
  void OnStart() override;
  void OnActivate() override { Sync(); }
  void OnDeactivate() override { Close("the screen left"); }
  void OnDestroy() override { Close("the screen left"); }
  void OnFocusChanged(bool hasFocus) override;
  void OnUpdate() override;

 private:
  // Why the microphone must be closed now (the switch, the flame, the focus, the screen);
  // null while it may listen.
  const char* ClosedBecause() const;
  // Opens or closes the microphone as ClosedBecause() says.
  void Sync();
  void Close(const char* why);

  std::shared_ptr<engine::CaptureDevice> mic_;
  bool looked_ = false;  // for the microphone service
  std::optional<BreathDetector> detector_;
  std::vector<float> samples_;
  float strength_ = 0;
  float time_ = 0;
};

}  // namespace app
