// The per-frame driver of timers, samples, delays and per-frame streams.
// Leans on engine::World::AddFrameHook.
#include "platform/rx/FrameTicker.h"

namespace rx {

FrameTicker::FrameTicker(engine::World& world)
    : world_(world), frames_(std::make_shared<detail::StreamCore<Unit>>()) {
  hook_ = world_.AddFrameHook(engine::FramePhase::Update, [this] { frames_->Notify(Unit{}); });
}

FrameTicker::~FrameTicker() {
  world_.RemoveFrameHook(hook_);
  frames_->Close(frames_);
}

Subscription FrameTicker::OnFrame(std::function<void()> fn) {
  const std::int64_t startFrame = GetClock().frameCount;
  auto* node = frames_->Add([this, startFrame, fn = std::move(fn)](const Unit&) {
    if (GetClock().frameCount > startFrame) fn();
  });
  return detail::StreamCore<Unit>::Attach(frames_, node);
}

double FrameTicker::Now(TimeBase base) const {
  const engine::Clock& c = GetClock();
  return base == TimeBase::Game ? c.time : c.realtime;
}

}  // namespace rx
