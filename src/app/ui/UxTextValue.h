// A text label bound to a float or a string property; a whole number can count to each new
// value in small game-time steps. Leans on the rx layer, the app timers (Rx) and NumberText.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/Text.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace app {

// How `value` is written: i a whole number (counted when timeChange > 0), f two decimals,
// s the float's own form.
enum class FormatValue { i = 0, f = 1, s = 2 };

// Owned by the scene; needs a text label on its own object. FindText's result is valid while
// the text value's object lives.
class UxTextValue : public engine::Component {
 public:
  std::string nameText;
  rx::ReactiveProperty<float> value{0.f};
  rx::ReactiveProperty<std::string> valueString{std::string()};
  bool isOtherType = false;
  // Duration of a count; 0 or less writes every value at once.
  float timeChange = 0;
  FormatValue format = FormatValue::i;

  // The first text value, active or inactive, templates included, with that name; none else.
  static UxTextValue* FindText(std::string_view nameText);

  void Describe(engine::Inspector& out) const override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnPair(float previous, float current);
  void Count(float from, float to);
  void CountTick();
  void Write(const std::string& s);

  float timeTick = 0.05f;
  engine::Ref<engine::Text> text;
  rx::CompositeDisposable dis;
  rx::CompositeDisposable disAnima;
  // The running count: the number shown, its target and its step.
  float countOld_ = 0;
  float countCur_ = 0;
  float countStep_ = 0;
};

}  // namespace app
