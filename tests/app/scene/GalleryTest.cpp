// The gallery built headless and tried through the event system as a user would: every widget
// is there and answers its control, the round button ignores its corners, the slider keeps its
// value in the store.
#include <gtest/gtest.h>

#include <cmath>

#include "app/progress/UxPreferences.h"
#include "app/scene/Gallery.h"
#include "app/ui/CustomShapeButton.h"
#include "app/ui/UxAnimator.h"
#include "app/ui/UxButtonSwitch.h"
#include "app/ui/UxPad.h"
#include "app/ui/UxSlider.h"
#include "app/ui/UxTextValue.h"
#include "app/ui/UxToast.h"
#include "app/ui/UxToogle.h"
#include "common/UiAppFixture.h"
#include "platform/engine/core/Inspector.h"

namespace app {
namespace {

using engine::Vec2;

// Stands in for the host's decoder: the round sprite is an opaque disc on a clear square, as
// drawn; every other sprite is an opaque block.
class DiscDecoder : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int asked) override {
    const engine::Vec2Int size = asked.x > 0 && asked.y > 0 ? asked : engine::Vec2Int{160, 160};
    auto t = engine::Texture::Solid(size.x, size.y, engine::Color::White(), file.string());
    if (file.stem() != "round") return t;
    const float r = static_cast<float>(size.x) / 2;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x)
        if (std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) > r)
          t->rgba[static_cast<std::size_t>((y * size.x + x) * 4 + 3)] = 0;
    return t;
  }
};

class GalleryTest : public test::UiAppFixture {
 protected:
  GalleryTest()
      : UiAppFixture(engine::Platform{.assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                                      .imageDecoder = std::make_shared<DiscDecoder>()}) {}
  void Build() {
    BuildGallery(world);
    world.Step(0.016f);
  }
  // Canvas points as on a screenshot: y down from the top.
  static Vec2 At(float x, float yDown) { return {x, 1920 - yDown}; }
  // The first object of that name; every gallery object has a rect transform.
  engine::SceneObject& Named(std::string_view name) const {
    for (const auto& found : world.FindAll<engine::RectTransform>(false))
      if (found.component->Owner().Name() == name) return found.component->Owner();
    ADD_FAILURE() << "no object " << name;
    return *canvas;
  }
  const engine::Text& TextOf(std::string_view name) const { return *Named(name).GetComponent<engine::Text>(); }
  template <class T>
  T& Only() {
    const auto all = world.FindAll<T>(false);
    EXPECT_EQ(all.size(), 1u);
    return *all.front().component;
  }
};

TEST_F(GalleryTest, EveryWidgetIsThereAndAnswersItsControl) {
  Build();
  EXPECT_EQ(world.FindAll<UxButtonSwitch>(false).size(), 2u);
  EXPECT_EQ(world.FindAll<CustomShapeButton>(false).size(), 1u);
  for (const char* name : {"hold", "toast", "pad", "padClose", "coins", "round"})
    EXPECT_TRUE(UxButton::GetButton(name)) << name;

  // The toast button raises the toast, which fades in.
  UxToast& toast = Only<UxToast>();
  EXPECT_FALSE(toast.Owner().ActiveSelf()) << "hidden until a message comes";
  Tap(At(785, 1015));
  world.RunFor(0.3f);
  EXPECT_TRUE(toast.Owner().ActiveSelf());
  EXPECT_EQ(toast.Owner().GetComponentInChildren<engine::Text>()->text, "Hello from the gallery!");

  // The pad button slides the pad in; its own close button slides it out.
  UxPad& pad = Only<UxPad>();
  EXPECT_FALSE(pad.isShow.Value());
  Tap(At(295, 1015));
  world.RunFor(0.4f);
  EXPECT_TRUE(pad.isOpen.Value());
  Tap(At(540, 1710));
  world.RunFor(0.4f);
  EXPECT_FALSE(pad.isShow.Value());

  // The coin button counts the label up to the new total.
  Tap(At(785, 1255));
  world.RunFor(0.5f);
  const int midway = std::stoi(TextOf("galleryCoins").text);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 250) << "still counting";
  world.RunFor(0.7f);
  EXPECT_EQ(TextOf("galleryCoins").text, "250");

  // The toggle flips on a press and colours its track.
  UxToogle& toggle = Only<UxToogle>();
  EXPECT_FALSE(toggle.isOn.Value());
  Tap(At(870, 540));
  EXPECT_TRUE(toggle.isOn.Value());
  EXPECT_EQ(world.Store().GetInt("galleryToggle", -1), 1);

  // The switches flip the app's sound and vibration.
  Tap(At(400, 1795));
  Tap(At(680, 1795));
  EXPECT_FALSE(UxPreferences::Of(world).soundEnabled.Value());
  EXPECT_FALSE(UxPreferences::Of(world).vibrationEnabled.Value());

  // The animator turns the coin through its frames.
  UxAnimator& anim = Only<UxAnimator>();
  ASSERT_EQ(anim.frameList.size(), 4u);
  for (const auto& frame : anim.frameList) EXPECT_TRUE(frame.sprite && frame.sprite->texture);
  const int before = anim.currentFrame;
  world.RunFor(0.2f);
  EXPECT_NE(anim.currentFrame, before);
}

TEST_F(GalleryTest, AHeldPressFillsTheLongTapButtonAndCountsTheLongTap) {
  Build();
  const engine::Image* fill = Named("fill").GetComponent<engine::Image>();
  Press(At(350, 295));
  Hold(0.6f);
  EXPECT_GT(fill->fillAmount, 0);
  EXPECT_LT(fill->fillAmount, 1);
  Hold(0.5f);
  EXPECT_EQ(TextOf("holdCount").text, "Long taps: 1");
  Release(At(350, 295));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0) << "empties when the press ends";
}

TEST_F(GalleryTest, TheRoundButtonTakesTapsOnItsDiscOnly) {
  Build();
  Tap(At(528, 1428));  // inside the square rect, outside the disc
  EXPECT_EQ(TextOf("roundCount").text, "Taps: 0");
  Tap(At(620, 1520));
  EXPECT_EQ(TextOf("roundCount").text, "Taps: 1");
}

TEST_F(GalleryTest, TheSliderStartsFromTheStoredValueAndStoresADrag) {
  world.Store().SetFloat("gallerySlider", 64);
  Build();
  UxSlider& slider = Only<UxSlider>();
  EXPECT_FLOAT_EQ(slider.slider->Value(), 64);
  EXPECT_EQ(TextOf("sliderValue").text, "64");
  Press(At(100 + 760 * 0.25f, 775));
  Release(At(100 + 760 * 0.25f, 775));
  world.Step(0.016f);
  EXPECT_FLOAT_EQ(world.Store().GetFloat("gallerySlider", -1), 25);
  EXPECT_EQ(TextOf("sliderValue").text, "25");
}

}  // namespace
}  // namespace app
