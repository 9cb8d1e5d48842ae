// The full-screen advert's clock: the close control's wait, the rewarded countdown, the reward.
#include "platform/adsdk/AdPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"

namespace adsdk {
namespace {

// The seconds a countdown shows: 3 for anything from 2 to 3 s left.
int SecondsLeft(double left) { return std::max(0, static_cast<int>(std::ceil(left - 1e-9))); }

}  // namespace

void AdPlayer::Play(Setup setup) {
  setup_ = std::move(setup);
  startedAt_ = GetWorld().GetClock().realtime;
  playing_ = true;
  closeShown_ = earned_ = false;
  // SecondsLeft never returns less than 0, so -1 makes the first Refresh write the seconds
  // whatever they are.
  shownSeconds_ = -1;
  if (engine::ButtonWidget* close = setup_.parts.close.Get())
    closeClick_ = close->OnClick().Connect([this] { Dismiss(); });
  if (engine::ButtonWidget* action = setup_.parts.action.Get())
    actionClick_ = action->OnClick().Connect([this] {
      if (setup_.onClicked) setup_.onClicked();
    });
  // Sets the first ring, bar and text now instead of leaving them to the next update.
  Refresh();
}

double AdPlayer::Elapsed() const { return playing_ ? GetWorld().GetClock().realtime - startedAt_ : 0; }

// A rewarded advert can be skipped at any moment while it plays; an interstitial must first have
// shown its close control.
bool AdPlayer::CloseAvailable() const { return playing_ && (setup_.kind == AdKind::Rewarded || closeShown_); }

bool AdPlayer::Back() {
  if (!CloseAvailable()) return false;
  Dismiss();
  return true;
}

// Once the reward is earned or the close control is up, nothing on screen changes with time,
// though the advert is still playing.
bool AdPlayer::NeedsFrames() const { return playing_ && (setup_.kind == AdKind::Rewarded ? !earned_ : !closeShown_); }

void AdPlayer::OnUpdate() { Refresh(); }

void AdPlayer::Refresh() {
  if (!playing_) return;
  const double elapsed = Elapsed();
  FullScreenParts& p = setup_.parts;
  if (setup_.kind == AdKind::Interstitial) {
    if (closeShown_) return;
    const double wait = std::max(0.f, setup_.closeSeconds);
    // A wait of zero or less ends here at once, so the division below always has a positive
    // divisor.
    if (elapsed >= wait) {
      closeShown_ = true;
      if (engine::SceneObject* countdown = p.countdown.Get()) countdown->SetActive(false);
      if (engine::ButtonWidget* close = p.close.Get()) close->Owner().SetActive(true);
      return;
    }
    if (engine::Image* ring = p.countdownRing.Get()) ring->fillAmount = static_cast<float>(elapsed / wait);
    // With a wait of 5 s and 2.4 s gone, the ring is 0.48 full and the text reads 3.
    const int left = SecondsLeft(wait - elapsed);
    if (left != shownSeconds_) {
      shownSeconds_ = left;
      if (engine::Text* text = p.countdownText.Get()) text->text = std::to_string(left);
    }
    return;
  }

  if (earned_) return;
  // At least one second, which also keeps the division below away from zero.
  const double length = std::max(1.f, setup_.rewardSeconds);
  const float done = static_cast<float>(std::min(1.0, elapsed / length));
  // The bar is never narrower than it is high: at height 20 and full width 400, 3% done gives 12
  // and is drawn as 20.
  if (engine::RectTransform* bar = p.progress.Get())
    bar->sizeDelta.x = std::max(bar->sizeDelta.y, done * p.progressWidth);
  if (elapsed < length) {
    const int left = SecondsLeft(length - elapsed);
    if (left != shownSeconds_) {
      shownSeconds_ = left;
      if (engine::Text* text = p.status.Get()) text->text = RewardInText(left, setup_.russian);
    }
    return;
  }
  // Set before onEarned is called, so a callback that leads back into Refresh cannot earn the
  // reward twice.
  earned_ = true;
  if (engine::Text* text = p.status.Get()) {
    text->text = RewardEarnedText(setup_.russian);
    text->color = engine::Color::Hex(0x2A1608);
  }
  if (engine::Image* pill = p.statusPill.Get()) pill->color = engine::Color::Hex(0xFFC24A);
  if (engine::Text* label = p.closeLabel.Get()) label->text = CloseText(setup_.russian);
  if (engine::SceneObject* earned = p.earned.Get()) earned->SetActive(true);
  if (setup_.onEarned) setup_.onEarned();
}

void AdPlayer::Dismiss() {
  if (!playing_ || !CloseAvailable()) return;
  Refresh();  // a reward due by now is earned before the close
  playing_ = false;
  closeClick_.Disconnect();
  actionClick_.Disconnect();
  // Worked out before setup_ is cleared, as it reads the kind.
  const bool completed = setup_.kind == AdKind::Interstitial || earned_;
  // Moved to a local because the callback may destroy this player's object, as
  // AdOverlay::Dismissed does; no member is touched after the call.
  auto dismissed = std::move(setup_.onDismissed);
  setup_ = {};
  if (dismissed) dismissed(completed);
}

void AdPlayer::OnDestroy() {
  // Dismiss has already cleared playing_, so an advert reports either onDismissed or onLost, not
  // both.
  if (!playing_) return;
  playing_ = false;
  auto lost = std::move(setup_.onLost);
  setup_ = {};
  if (lost) lost();
}

void AdPlayer::Describe(engine::Inspector& out) const {
  out.Add("kind", std::string(adsdk::Name(setup_.kind)));
  out.Add("playing", playing_);
  out.Add("elapsed", static_cast<float>(Elapsed()));
  out.Add("closeAvailable", CloseAvailable());
  out.Add("earned", earned_);
}

}  // namespace adsdk
