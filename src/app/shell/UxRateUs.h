// The rate-us dialog: stars to pick, a confirm and a decline, and a feedback form for low
// ratings. Removes itself at once unless it is due; a rating, a decline or sent feedback
// stop it for good ("rate_us" in the store). Leans on the device services for the store page
// and analytics, and on the build settings for the store's address.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/TextInputWidget.h"

namespace app {

// Made by UxOpener from the dialog's template; every reference points inside the copy.
class UxRateUs : public engine::Component {
 public:
  static constexpr const char* KEY_RATE_US = "rate_us";
  static constexpr const char* KEY_FIRST_LAUNCH = "rate_us_first_launch";
  static constexpr const char* EVENT_RATE_US = "rate_us";

  // In rating order.
  std::vector<engine::Ref<engine::Image>> starsImages;
  engine::Ref<engine::ButtonWidget> yesBtn;
  engine::Ref<engine::ButtonWidget> noBtn;
  engine::Ref<engine::Image> bacgroundImage;
  engine::Ref<engine::SceneObject> feedbackObj;
  engine::Ref<engine::ButtonWidget> backBtn;
  engine::Ref<engine::ButtonWidget> sendBtn;
  engine::Ref<engine::TextInputWidget> inputField;
  std::string packageName;
  engine::Color mainColor = engine::Color::White();
  int selectCountStar = 0;

  // Once true, every dialog made in this run (this world) removes itself. Not stored.
  static bool isShowNextLaunch();

  static constexpr engine::Color kStarOff{0.5f, 0.5f, 0.5f, 1};

  void Describe(engine::Inspector& out) const override;
  bool NeedsFrames() const override { return false; }

 protected:
  // The whole set-up runs here rather than at the first frame, so a dialog that is not due is
  // gone before anything draws it, even when it was made in the middle of a frame.
  void OnCreate() override;

 private:
  void ClickStar(int num);
  void BtnConfirm(bool yes);
  void BtnBack();
  void InputEdit();
  void BtnSend();
  void ClosePopup();
  void ClosePanel();
  void DestroyPanel();
};

}  // namespace app
