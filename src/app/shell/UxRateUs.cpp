// The dialog's due check, its handlers and what they store, send and open.
#include "app/shell/UxRateUs.h"

#include <functional>

#include "app/lighter/SceneRefs.h"
#include "app/progress/ProgressAssets.h"
#include "platform/device/Devices.h"
#include "platform/device/UrlQuery.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/rx/Subscription.h"

namespace app {
namespace {

// Runs the rating dialog from its due check to the stored answer. Creation decides, from two
// stored keys and a flag kept per world, whether the dialog is removed, and connects the stars,
// buttons and input field to their handlers. Picking a star sets the count that confirming and
// sending later read. An answer stored under KEY_RATE_US ends the asking in later runs too, while
// the flag does so for the current world alone.
struct RateUsRunState {
  explicit RateUsRunState(engine::World&) {}
  bool isShowNextLaunch = false;
};

RateUsRunState& RateUsRun(engine::World& world) { return world.Service<RateUsRunState>(); }

void ShowRateUsPart(engine::Component* part, bool shown) {
  if (part) part->Owner().SetActive(shown);
}

}  // namespace

bool UxRateUs::isShowNextLaunch() { return RateUsRun(engine::World::Current()).isShowNextLaunch; }

void UxRateUs::OnCreate() {
  engine::World& world = GetWorld();
  engine::SettingsStore& store = world.Store();
  RateUsRunState& run = RateUsRun(world);
  // The very first launch raises the flag, so no dialog stays during that run. The next run finds
  // the key, leaves the flag false and may ask.
  if (!store.HasKey(KEY_FIRST_LAUNCH)) {
    run.isShowNextLaunch = true;
    store.SetInt(KEY_FIRST_LAUNCH, 1);
  }
  // The key's presence counts, not its value: a decline stored as 0 blocks the dialog just as a 5
  // does. The test comes after the first-launch step because that may have raised the flag a
  // moment ago.
  if (store.HasKey(KEY_RATE_US) || run.isShowNextLaunch) DestroyPanel();

  LogMissingRefs(*this, {{"starsImages", !starsImages.empty()},
                         {"yesBtn", yesBtn.Get() != nullptr},
                         {"noBtn", noBtn.Get() != nullptr},
                         {"bacgroundImage", bacgroundImage.Get() != nullptr},
                         {"feedbackObj", feedbackObj.Get() != nullptr},
                         {"backBtn", backBtn.Get() != nullptr},
                         {"sendBtn", sendBtn.Get() != nullptr},
                         {"inputField", inputField.Get() != nullptr}});

  if (engine::Graphic* face = yesBtn ? yesBtn->targetGraphic.Get() : nullptr) face->color = mainColor;
  if (engine::Graphic* face = sendBtn ? sendBtn->targetGraphic.Get() : nullptr) face->color = mainColor;

  if (engine::SceneObject* form = feedbackObj.Get()) form->SetActive(false);
  ShowRateUsPart(yesBtn.Get(), false);
  ShowRateUsPart(sendBtn.Get(), false);
  // Cleared before InputEdit is connected below, so this change does not reach it; the send button
  // is hidden directly instead.
  if (inputField) inputField->SetText("");

  for (const auto& star : starsImages)
    if (star) star->color = kStarOff;

  for (int i = 0; i < static_cast<int>(starsImages.size()); ++i) {
    engine::Image* star = starsImages[i].Get();
    if (!star) continue;
    // The index is captured by value, so each star reports its own position.
    rx::Subscription(engine::PointerEvents::On(star->Owner()).OnDown().Connect([this, i](engine::PointerEventData&) {
      ClickStar(i);
    })).AddTo(*this);
  }
  const auto onClick = [this](engine::ButtonWidget* button, std::function<void()> handler) {
    if (button) rx::Subscription(button->OnClick().Connect(std::move(handler))).AddTo(*this);
  };
  onClick(yesBtn.Get(), [this] { BtnConfirm(true); });
  onClick(noBtn.Get(), [this] { BtnConfirm(false); });
  onClick(backBtn.Get(), [this] { BtnBack(); });
  onClick(sendBtn.Get(), [this] { BtnSend(); });
  if (engine::Image* background = bacgroundImage.Get())
    rx::Subscription(engine::PointerEvents::On(background->Owner()).OnDown().Connect([this](engine::PointerEventData&) {
      ClosePopup();
    })).AddTo(*this);
  if (engine::TextInputWidget* input = inputField.Get())
    rx::Subscription(input->OnValueChanged().Connect([this](const std::string&) { InputEdit(); })).AddTo(*this);
}

void UxRateUs::ClickStar(int num) {
  // Positions start at 0, ratings at 1: pressing the third star gives num 2, a count of 3, and
  // colours stars 0 to 2. The confirm button appears only now, so a confirmed count is at least 1.
  selectCountStar = num + 1;
  for (int i = 0; i < static_cast<int>(starsImages.size()); ++i)
    if (engine::Image* star = starsImages[i].Get()) star->color = i <= num ? mainColor : kStarOff;
  ShowRateUsPart(yesBtn.Get(), true);
}

void UxRateUs::BtnConfirm(bool yes) {
  engine::World& world = GetWorld();
  device::Analytics& analytics = *device::Devices::Of(world).analytics;
  if (yes)
    analytics.Record(EVENT_RATE_US, {{"confirm", selectCountStar}});
  else
    analytics.Record(EVENT_RATE_US, {{"no", 0}});
  // Ratings of 1 to 3 open the feedback form and store nothing yet; BtnSend does that. A 4 or 5
  // goes on to the store page.
  if (yes && selectCountStar <= 3) {
    if (engine::SceneObject* form = feedbackObj.Get()) form->SetActive(true);
    return;
  }
  ClosePanel();
  if (yes) {
    const std::string& base = ProgressAssets::Of(world).build->storeAppDetailsUrl;
    device::Devices::Of(world).urls->Open(base + device::PercentEncode(packageName));
    world.Store().SetInt(KEY_RATE_US, selectCountStar);
  } else {
    world.Store().SetInt(KEY_RATE_US, 0);
  }
  DestroyPanel();
}

// Hides the form alone: the picked count and typed text stay, so another star can be chosen and
// confirmed.
void UxRateUs::BtnBack() {
  if (engine::SceneObject* form = feedbackObj.Get()) form->SetActive(false);
}

void UxRateUs::InputEdit() { ShowRateUsPart(sendBtn.Get(), inputField && !inputField->GetText().empty()); }

void UxRateUs::BtnSend() {
  engine::World& world = GetWorld();
  const std::string text = inputField ? inputField->GetText() : std::string();
  // The rating is part of the parameter name: text sent after two stars goes out under
  // "feedback_2".
  device::Devices::Of(world).analytics->Record(EVENT_RATE_US, {{"feedback_" + std::to_string(selectCountStar), text}});
  world.Store().SetInt(KEY_RATE_US, selectCountStar);
  DestroyPanel();
}

void UxRateUs::ClosePopup() {
  // Dismissing by the background stores nothing, so the dialog stays away for this run but may
  // return in the next.
  RateUsRun(GetWorld()).isShowNextLaunch = true;
  DestroyPanel();
}

void UxRateUs::ClosePanel() { Owner().SetActive(false); }

void UxRateUs::DestroyPanel() { GetWorld().Destroy(Owner()); }

void UxRateUs::Describe(engine::Inspector& out) const {
  out.Add("selectCountStar", selectCountStar);
  out.Add("packageName", packageName);
  out.Add("isShowNextLaunch", RateUsRun(GetWorld()).isShowNextLaunch);
}

}  // namespace app
