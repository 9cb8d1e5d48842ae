// Bindings of the text value and its count: pairs of successive values pick the format, and a
// count moves the shown number by a fixed step every tick until it lands on the target.
#include "app/ui/UxTextValue.h"

#include <cmath>

#include "app/core/NumberText.h"
#include "app/core/Rx.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/World.h"

namespace app {

UxTextValue* UxTextValue::FindText(std::string_view nameText) {
  for (const auto& found : engine::World::Current().FindAll<UxTextValue>(true))
    if (found.component->nameText == nameText) return found.component;
  return nullptr;
}

void UxTextValue::OnActivate() {
  dis = rx::CompositeDisposable();
  disAnima = rx::CompositeDisposable();
  text = GetComponent<engine::Text>();
  if (!isOtherType) {
    value.Pairwise().Subscribe([this](const std::pair<float, float>& p) { OnPair(p.first, p.second); }).AddTo(dis);
  } else {
    valueString.Subscribe([this](const std::string& s) { Write(s); }).AddTo(dis);
  }
  // Shows the current number at once, as the pair (current, current).
  value.SetValueAndForceNotify(value.Value());
}

void UxTextValue::OnDeactivate() {
  dis.Clear();
  disAnima.Clear();
}

void UxTextValue::OnPair(float previous, float current) {
  switch (format) {
    case FormatValue::i:
      if (timeChange > 0) {
        Count(previous, current);
      } else {
        Write(WholeText(current));
      }
      break;
    case FormatValue::f: Write(FixedText(current)); break;
    case FormatValue::s: Write(DefaultText(current)); break;
  }
}

void UxTextValue::Count(float from, float to) {
  disAnima.Clear();
  countCur_ = to;
  countStep_ = (to - from) / (timeChange / timeTick);
  countOld_ = std::abs(from - to) <= 1 ? to : from;
  Write(WholeText(countOld_));
  Rx::Interval(timeTick).Subscribe([this](const rx::Unit&) { CountTick(); }).AddTo(disAnima);
}

void UxTextValue::CountTick() {
  if (countOld_ == countCur_) {
    disAnima.Clear();
    return;
  }
  countOld_ += countStep_;
  if (std::abs(countOld_ - countCur_) < 0.5f) countOld_ = countCur_;
  Write(WholeText(countOld_));
}

void UxTextValue::Write(const std::string& s) {
  if (engine::Text* label = text.Get()) label->text = s;
}

void UxTextValue::Describe(engine::Inspector& out) const {
  out.Add("nameText", nameText);
  out.Add("value", value.Value());
  out.Add("counting", disAnima.Size() > 0);
}

}  // namespace app
