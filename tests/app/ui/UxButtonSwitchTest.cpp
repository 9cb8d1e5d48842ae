// Switch buttons through the event system: the flip of each type's switch, its sounds, the
// sprite and dimmed views, and two buttons of one type staying in step.
#include <gtest/gtest.h>

#include "app/progress/UxPreferences.h"
#include "app/ui/UxButtonSwitch.h"
#include "common/UiAppFixture.h"

namespace app {
namespace {

using engine::Vec2;
using SwitchType = UxButtonSwitch::ButtonType;

// Taps switch buttons and checks the property in UxPreferences, its stored value, the sound played
// and the look of the button. A tap flips the property picked by the type, and the buttons bound
// to that property redraw themselves from it, so two of one type agree without knowing of each
// other. With two sprites the state picks one, index 0 for off and 1 for on; with fewer the image
// is tinted grey or white.
class UxButtonSwitchTest : public test::UiAppFixture {
 protected:
  UxButtonSwitch& AddSwitch(SwitchType type, Vec2 at, std::size_t sprites = 0) {
    engine::World::BuildScope scope(world);  // fields first, then activation
    engine::Image& image = AddImage("switch", at, {200, 200});
    image.Owner().AddComponent<engine::ButtonWidget>();
    auto& s = image.Owner().AddComponent<UxButtonSwitch>();
    s.type = type;
    // Blank sprites are enough, as the tests compare pointers and each make_shared gives a
    // different one.
    for (std::size_t i = 0; i < sprites; ++i) s.spriteList.push_back(std::make_shared<engine::Sprite>());
    return s;
  }
  static engine::Image& ImageOf(UxButtonSwitch& s) { return *s.Owner().GetComponent<engine::Image>(); }
  UxPreferences& Prefs() { return UxPreferences::Of(world); }
};

TEST_F(UxButtonSwitchTest, ASoundSwitchTurnsOffWithBackAndOnWithClickShowingItsSprites) {
  UxButtonSwitch& s = AddSwitch(SwitchType::sound, {540, 960}, 2);
  ASSERT_TRUE(Prefs().soundEnabled.Value());
  EXPECT_EQ(ImageOf(s).sprite, s.spriteList[1]);

  Tap({540, 960});
  EXPECT_FALSE(Prefs().soundEnabled.Value());
  EXPECT_EQ(world.Store().GetInt("SoundEnabled", -1), 0) << "the switch persists itself";
  EXPECT_EQ(ImageOf(s).sprite, s.spriteList[0]);
  const UxSound::UxAudioSource* back = UxSound::FindUxAudioSource("Back");
  ASSERT_NE(back, nullptr) << "\"Back\", a clip of its own, not \"back\"";
  EXPECT_TRUE(back->source->Mute()) << "played, but the muted manager keeps it silent";
  EXPECT_FALSE(Played("click"));

  Tap({540, 960});
  EXPECT_TRUE(Prefs().soundEnabled.Value());
  EXPECT_EQ(ImageOf(s).sprite, s.spriteList[1]);
  // The opposite of the muted "Back": the sound is on again, so this clip has to be playing and
  // unmuted.
  EXPECT_TRUE(UxSound::IsPlaying("click"));
  EXPECT_FALSE(UxSound::FindUxAudioSource("click")->source->Mute());
}

TEST_F(UxButtonSwitchTest, FewerThanTwoSpritesDimTheImageAndTwoButtonsOfATypeStayInStep) {
  // One sprite cannot show two states, so this button falls back on the tint just as the one with
  // none does.
  UxButtonSwitch& a = AddSwitch(SwitchType::vibro, {540, 960}, 1);
  UxButtonSwitch& b = AddSwitch(SwitchType::vibro, {540, 400});
  const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(ImageOf(a).color, engine::Color::White());
  Tap({540, 400});
  EXPECT_FALSE(Prefs().vibrationEnabled.Value());
  EXPECT_EQ(ImageOf(a).color, grey) << "a tap on either redraws both";
  EXPECT_EQ(ImageOf(b).color, grey);
  EXPECT_EQ(ImageOf(a).sprite, nullptr) << "the sprite is left alone";
  Tap({540, 960});
  EXPECT_EQ(ImageOf(b).color, engine::Color::White());
}

TEST_F(UxButtonSwitchTest, EachTypeFlipsItsOwnSwitch) {
  struct Case {
    SwitchType type;
    // A pointer to member lets the loop read a different property of the same preferences object
    // for each type.
    rx::ReactiveProperty<bool> UxPreferences::*sw;
  };
  const Case cases[] = {{SwitchType::sound, &UxPreferences::soundEnabled},
                        {SwitchType::camera, &UxPreferences::cameraEnabled},
                        {SwitchType::vibro, &UxPreferences::vibrationEnabled},
                        {SwitchType::light, &UxPreferences::lightEnabled},
                        {SwitchType::music, &UxPreferences::musicEnabled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    UxButtonSwitch& s = AddSwitch(c.type, {540, 960});
    const bool before = (Prefs().*c.sw).Value();
    Tap({540, 960});
    EXPECT_EQ((Prefs().*c.sw).Value(), !before);
    // This also frees the spot: the next case builds its button at the same point.
    s.Owner().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ((Prefs().*c.sw).Value(), !before) << "an inactive switch button is unbound";
  }
}

TEST_F(UxButtonSwitchTest, ATypeOutsideTheTableBindsNothing) {
  // The cast gives a value that none of the cases above uses. The tap must play nothing, and the
  // image must stay white although it has no sprites to show a state with.
  UxButtonSwitch& s = AddSwitch(static_cast<SwitchType>(9), {540, 960});
  Tap({540, 960});
  EXPECT_TRUE(UxSound::Clips().empty());
  EXPECT_EQ(ImageOf(s).color, engine::Color::White());
}

}  // namespace
}  // namespace app
