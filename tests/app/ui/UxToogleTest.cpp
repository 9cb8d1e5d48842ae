// The toggle: its state from the store with the editor's value as default, the press that
// flips it, the knob and caption tweens, and the lookup's log text.
#include <gtest/gtest.h>

#include "app/ui/UxToogle.h"
#include "common/UiAppFixture.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using engine::Vec2;

// AddToggle builds the touch area with its knob and two captions and wires them to a UxToogle. A
// press flips isOn, and the new state is written to the store under the toggle's name while the
// knob and the caption alphas move to match. Activation takes the state from the store, or from
// the editor's value if nothing is stored, and shows it in the same way. ShowState on its own
// shows and stores a state but leaves isOn alone.
class UxToogleTest : public test::UiAppFixture {
 protected:
  static constexpr Vec2 kAt{540, 960};

  UxToogle& AddToggle(const std::string& name, bool editorOn) {
    // nameToggle is the store key and isOn the default, so both must be set before activation
    // reads the store; the scope delays it until the function returns.
    engine::World::BuildScope scope(world);
    engine::Image& area = AddImage(name, kAt, {300, 120});
    auto& t = area.Owner().AddComponent<UxToogle>();
    t.nameToggle = name;
    t.isOn.SetValue(editorOn);
    t.mainImage = &area;
    t.pickerRect = AddRect("knob", {540, 960}, {100, 100}, &area.Owner()).GetComponent<engine::RectTransform>();
    // The first number is the knob's x when off, the second its x when on.
    t.moveXRange = {-100, 100};
    t.textOnCanvasGroup = &AddRect("on", kAt, {100, 50}, &area.Owner()).AddComponent<engine::CanvasGroup>();
    t.textOffCanvasGroup = &AddRect("off", kAt, {100, 50}, &area.Owner()).AddComponent<engine::CanvasGroup>();
    return t;
  }
  static float KnobX(const UxToogle& t) { return t.pickerRect->AnchoredPosition().x; }
};

TEST_F(UxToogleTest, TheEditorValueIsTheDefaultUntilStoredAndAPressFlipsAndStoresIt) {
  UxToogle& t = AddToggle("sound", true);
  EXPECT_TRUE(t.isOn.Value()) << "nothing stored: the editor's value";
  // The fallback of -1 tells a missing key from a stored 0, so the 1 must have been written on
  // activation.
  EXPECT_EQ(world.Store().GetInt("sound", -1), 1) << "activation shows and stores the state";
  world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(KnobX(t), 100);

  Press(kAt);
  EXPECT_FALSE(t.isOn.Value()) << "the press flips it, not the click";
  EXPECT_EQ(world.Store().GetInt("sound", -1), 0);
  Release(kAt);
  EXPECT_FALSE(t.isOn.Value()) << "the release does nothing more";
  world.RunFor(0.3f);
  EXPECT_FLOAT_EQ(KnobX(t), -100);
  EXPECT_FLOAT_EQ(t.textOnCanvasGroup->alpha, 0);
  EXPECT_FLOAT_EQ(t.textOffCanvasGroup->alpha, 1);

  t.Owner().Destroy();
  world.Step(0.01f);
  // The editor's value is true again, so false can only come from the store.
  EXPECT_FALSE(AddToggle("sound", true).isOn.Value()) << "the next start reads the stored 0";
}

TEST_F(UxToogleTest, ShowStateWithoutAnimationLandsOnTheNextFrameAndWithItSlidesOverItsTime) {
  UxToogle& t = AddToggle("sleep", false);
  // The movement started by activation gets time to end here, so it cannot mix with the one under
  // test.
  world.RunFor(0.3f);
  t.ShowState(true, false);
  world.Step(0.01f);
  EXPECT_FLOAT_EQ(KnobX(t), 100);
  EXPECT_FLOAT_EQ(t.textOnCanvasGroup->alpha, 1);
  EXPECT_FLOAT_EQ(t.textOffCanvasGroup->alpha, 0);
  EXPECT_EQ(world.Store().GetInt("sleep", -1), 1);
  EXPECT_FALSE(t.isOn.Value()) << "ShowState shows a state; it does not set isOn";

  t.ShowState(false, true);
  // Half of a 0.3 s slide leaves the knob strictly between its ends, which holds without knowing
  // the easing.
  world.RunFor(0.15f, 0.01f);
  EXPECT_GT(KnobX(t), -100);
  EXPECT_LT(KnobX(t), 100);
  world.RunFor(0.15f, 0.01f);
  EXPECT_FLOAT_EQ(KnobX(t), -100);
}

TEST_F(UxToogleTest, AnInactiveToggleHearsNoPressesAndReactivationShowsItsStateAgain) {
  UxToogle& t = AddToggle("vibration", true);
  t.Owner().SetActive(false);
  // The toggle writes 0 or 1, so the 7 marks a value from outside, and the 1 read after
  // reactivation proves that the toggle stored its state again.
  world.Store().SetInt("vibration", 7);
  Tap(kAt);
  EXPECT_TRUE(t.isOn.Value());
  t.Owner().SetActive(true);
  EXPECT_EQ(world.Store().GetInt("vibration", -1), 1);
  Press(kAt);
  EXPECT_FALSE(t.isOn.Value()) << "wired once again, not twice (a double wiring flips back)";
}

TEST_F(UxToogleTest, GetToggleFindsInactiveTogglesAndLogsAMissingName) {
  UxToogle& t = AddToggle("sound", true);
  t.Owner().SetActive(false);
  EXPECT_EQ(UxToogle::GetToggle("sound"), &t);
  // The capture starts after the successful lookup, so the compared list covers the failed one
  // alone.
  engine::LogCapture log;
  EXPECT_EQ(UxToogle::GetToggle("Sound"), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Переключателя с именем <b>Sound>/b> не существует"});
}

}  // namespace
}  // namespace app
