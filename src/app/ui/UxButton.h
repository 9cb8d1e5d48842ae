// The toolkit's button: turns the pointer input on its image or button widget into four
// app-wide streams that carry the button itself (click, press, release, long tap), plays a tap
// sound on click, reports long-press progress, and offers a cached lookup by name (and id).
// Leans on the engine's pointer events, ButtonWidget, routines, rx and UxSound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/Image.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace app {

// Screens hold no references to buttons: they subscribe to the streams for as long as they
// live and keep the events whose nameObject (and id) they answer. The streams and the lookup
// cache belong to the current world and last as long as it does; a button pointer handed out
// by a stream is valid during the call, one from a lookup until the end of the frame.
class UxButton : public engine::Component {
 public:
  static constexpr float TIME_LONG_TAP = 0.8f;   // the long tap's progress phase
  static constexpr float TIME_DELAY_TAP = 0.2f;  // wait after a press before the progress starts

  std::string nameObject;
  // "" plays the tap clip, "-" plays nothing, any other text is a clip name.
  std::string soundName;
  int id = 0;
  // Swallows the click that ends a press in which the long tap fired.
  bool isUseLongTap = false;
  // The input source when set; otherwise `btn`. Taken from the own object at each activation
  // when neither is set.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::ButtonWidget> btn;
  // Run-time: the current press's long tap has fired (cleared by a press or a swallowed click).
  bool isLongTap = false;
  // Long-press progress, 0 to 1; 0 while no long press is under way.
  rx::ReactiveProperty<float> longTapValue{0.f};

  // The registry cache: filled by the lookups only, entries never removed.
  struct CachedButton {
    engine::Ref<UxButton> button;
    std::string nameObject;  // as last seen, for an entry whose button is gone
    int id = 0;
  };
  static std::vector<CachedButton>& listObject();
  static rx::Subject<UxButton*>& onClick();      // a click that was not swallowed
  static rx::Subject<UxButton*>& onClickDown();  // a press
  static rx::Subject<UxButton*>& onClickUp();    // the release of a press
  static rx::Subject<UxButton*>& onLongTap();    // a press held for the long tap

  // The button with that name (and id), from the cache or a search of the loaded scenes; none
  // (with an error in the log) when there is no such button.
  static UxButton* GetButton(std::string_view nameObject, int id);
  static UxButton* GetButton(std::string_view nameObject);

  // Wires the input; runs at each activation. Wiring again replaces the earlier wiring.
  void SetOnEnable();

  void Describe(engine::Inspector& out) const override;

 protected:
  // A button that adds a step to its activation overrides this and calls SetOnEnable first.
  void OnActivate() override { SetOnEnable(); }

 private:
  void OnPress();
  void OnRelease();
  void OnClickEvent();
  engine::Routine CrtLongTap();

  rx::CompositeDisposable wiring_;
  engine::Connection wiringEnds_;  // clears the wiring at each deactivation
  std::string longTapRoutine_;     // the name of the routine the latest press started
  int presses_ = 0;
};

}  // namespace app
