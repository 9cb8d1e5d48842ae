// The named slider: a drag stored frame by frame and restored on the next start, the one-way
// binding, a stored value outside the range, and the lookup's log text.
#include <gtest/gtest.h>

#include "app/ui/UxSlider.h"
#include "common/UiAppFixture.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using engine::Vec2;

// AddSlider puts a range widget and a UxSlider on one object, and the tests drag the widget or
// write values and then read the store. A drag passes from the widget to the store and then to
// sliderValue; a write to sliderValue does not travel back. The slider's name is its store key, so
// a second slider of the same name picks up what the first one left.
class UxSliderTest : public test::UiAppFixture {
 protected:
  // The track spans canvas x 240 to 840 at y 960.
  UxSlider& AddSlider(const std::string& name, float editorValue = 0) {
    // The scope lasts until the function returns, so the range, the name and the editor's value
    // are set before activation reads them.
    engine::World::BuildScope scope(world);
    engine::SceneObject& o = AddRect(name, {540, 960}, {600, 80});
    auto& widget = o.AddComponent<engine::SliderWidget>();
    widget.minValue = 0;
    // Ten units over a track 600 wide make 60 canvas units per unit of value, so x = 240 + 60 * 5
    // stands for 5.
    widget.maxValue = 10;
    auto& s = o.AddComponent<UxSlider>();
    s.nameSlider = name;
    s.sliderValue.SetValue(editorValue);
    return s;
  }
};

TEST_F(UxSliderTest, ADragIsStoredFrameByFrameAndTheNextStartShowsTheLastValue) {
  UxSlider& s = AddSlider("speed", 2);
  EXPECT_EQ(s.slider.Get(), s.Owner().GetComponent<engine::SliderWidget>()) << "taken from the own object";
  EXPECT_FLOAT_EQ(s.slider->Value(), 2) << "nothing stored: the editor's value moves the widget";
  EXPECT_FLOAT_EQ(world.Store().GetFloat("speed", -1), 2) << "activation reports the current value";

  std::vector<float> stored;
  // Skip(1) drops the current value delivered on subscribing. Reading the store inside the
  // callback is what proves the order of storing and notifying.
  auto sub = s.sliderValue.Skip(1).Subscribe([&](float) { stored.push_back(world.Store().GetFloat("speed", -1)); });
  Press({240 + 60 * 5, 960});
  Move({240 + 60 * 7, 960});
  Move({240 + 60 * 9, 960});
  // The release is at the point of the last move and brings no new value, so four pointer events
  // leave three entries.
  Release({240 + 60 * 9, 960});
  world.Step(0.01f);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_NEAR(stored[0], 5, 1e-4);
  EXPECT_NEAR(stored[1], 7, 1e-4);
  EXPECT_NEAR(stored[2], 9, 1e-4) << "each value is stored before sliderValue hears it";

  s.Owner().Destroy();
  world.Step(0.01f);
  UxSlider& again = AddSlider("speed", 2);
  EXPECT_NEAR(again.sliderValue.Value(), 9, 1e-4);
  EXPECT_NEAR(again.slider->Value(), 9, 1e-4);
}

TEST_F(UxSliderTest, WritingSliderValueDoesNotMoveTheWidget) {
  UxSlider& s = AddSlider("volume", 4);
  s.sliderValue.SetValue(8);
  world.RunFor(0.05f);
  EXPECT_FLOAT_EQ(s.slider->Value(), 4);
  EXPECT_FLOAT_EQ(world.Store().GetFloat("volume", -1), 4);
}

TEST_F(UxSliderTest, AStoredValueOutsideTheRangeIsClampedByTheWidgetAndStoredBack) {
  // 25 lies above the maximum of 10, so the widget stops at 10, and that value then replaces the
  // 25 in the store.
  world.Store().SetFloat("volume", 25);
  UxSlider& s = AddSlider("volume");
  EXPECT_FLOAT_EQ(s.slider->Value(), 10);
  world.Step(0.01f);
  EXPECT_FLOAT_EQ(s.sliderValue.Value(), 10);
  EXPECT_FLOAT_EQ(world.Store().GetFloat("volume", -1), 10);
}

TEST_F(UxSliderTest, GetSliderLogsAMissingNameAndASliderWithoutAWidgetSaysSo) {
  engine::LogCapture log;
  AddSlider("speed");
  EXPECT_NE(UxSlider::GetSlider("speed"), nullptr);
  // The trailing space makes this a different name, as names must match in full.
  EXPECT_EQ(UxSlider::GetSlider("speed "), nullptr);
  AddRect("bare", {100, 100}, {10, 10}).AddComponent<UxSlider>().nameSlider = "bare";
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Слайдера с именем <b>speed >/b> не существует",
                                      "У слайдера <b>bare</b> нет ползунка"}));
}

}  // namespace
}  // namespace app
