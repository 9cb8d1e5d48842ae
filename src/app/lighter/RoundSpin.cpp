// The flint wheel's drag subscription and step.
#include "app/lighter/RoundSpin.h"

#include <algorithm>
#include <cmath>

#include "app/core/MsgBase.h"
#include "app/core/UxShareData.h"
#include "app/core/UxSound.h"
#include "app/lighter/SceneRefs.h"
#include "app/lighter/UxDrager.h"
#include "platform/rx/Observable.h"

namespace app {

void RoundSpin::OnStart() {
  LogMissingRefs(*this, {{"drager", drager.Get() != nullptr},
                         {"roundTrans", roundTrans.Get() != nullptr},
                         {"sparkParticke", sparkParticke.Get() != nullptr},
                         {"sparkFlashParticke", sparkFlashParticke.Get() != nullptr}});
  UxDrager* drag = drager.Get();
  if (!drag) return;
  // The handler runs only while the drager lives: its property ends the stream with it.
  drag->currentDragPos.Skip(1)
      .Subscribe([this, drag](const engine::Vec3& v) {
        // An untouchable wheel is untouchable for a finger already on it too: its drag goes
        // on, and steps on again at once when the hit area comes back.
        if (const engine::Image* hit = drag->imageForClick.Get(); hit && !hit->raycastTarget) return;
        WheelStep(v.y - drag->lastDragPos.Value().y);
      })
      .AddTo(*this);
}

void RoundSpin::WheelStep(float delta) {
  if (!(delta <= 0)) return;  // upwards, or not a number
  if (delta <= -sparkForFlame) {
    Publish(GetWorld(), MsgBase::Create(this, UxShareData::MSG_SPARK_FOR_FLAME, delta));
    if (!UxSound::IsPlaying("chirkash")) UxSound::Play("chirkash", false, true, true);
  }
  // The local z axis itself: an axis scaled by the frame time would vanish in a still frame.
  if (engine::SceneObject* wheel = roundTrans.Get()) wheel->GetTransform().Rotate({0, 0, 1}, delta);
  if (delta >= -0.2f * sparkForFlame) return;
  const float speed = std::abs(delta);
  if (engine::ParticleEmitter* sparks = sparkParticke.Get()) {
    sparks->SetRate(std::min(speed, sparkRateMax));
    sparks->Play();
  }
  if (engine::ParticleEmitter* flash = sparkFlashParticke.Get()) flash->SetRate(std::min(speed, 0.5f * sparkRateMax));
}

}  // namespace app
