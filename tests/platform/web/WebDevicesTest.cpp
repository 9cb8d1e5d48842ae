// The browser's device services without the browser: the page's numbers in, the page's calls
// out through recording lambdas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DesktopCamera.h"
#include "platform/device/Devices.h"
#include "platform/device/Focus.h"
#include "platform/device/Quit.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/input/AccelerometerFeed.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/World.h"
#include "platform/web/WebDevices.h"

using engine::Vec3;

namespace {

// The cases give the page's readings as multiples of this, and MotionReading answers in units of
// it: one of these in comes out as 1.
constexpr double kWebTestG = 9.80665;
constexpr double kWebTestNaN = std::numeric_limits<double>::quiet_NaN();

// One reading as the page gives it: x, y and z along the device's axes, and the angle in degrees
// by which the screen is turned. The expected vector is along the axes of the screen as shown.
struct MotionCase {
  const char* name;
  double x, y, z, angle;
  Vec3 expected;
};

class WebMotionReading : public ::testing::TestWithParam<MotionCase> {};

// The browser's numbers point up, away from the ground, along the device's axes; the app's
// point down along the screen's as shown.
TEST_P(WebMotionReading, GravityAlongTheScreenAsShown) {
  const MotionCase& c = GetParam();
  const std::optional<Vec3> r = web::MotionReading(c.x, c.y, c.z, c.angle);
  // Stops the test when there is no reading, because the lines below dereference the optional.
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->x, c.expected.x, 1e-4f);
  EXPECT_NEAR(r->y, c.expected.y, 1e-4f);
  EXPECT_NEAR(r->z, c.expected.z, 1e-4f);
}

// The axes are negated, then turned by the angle. At 90 degrees the screen's x is the device's y
// and its y is minus the device's x, so (g, 0, 0) becomes (0, -1, 0) and (0, g, 0) becomes (1, 0,
// 0). LeantRight is a lean of 30 degrees, with sine 0.5 and cosine 0.866. ShockClamped shows each
// axis held within 8 either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebMotionReading,
    ::testing::Values(MotionCase{"Upright", 0, kWebTestG, 0, 0, {0, -1, 0}},
                      MotionCase{"FlatScreenUp", 0, 0, kWebTestG, 0, {0, 0, -1}},
                      // Leant right: the ground's push comes in from the left side.
                      MotionCase{"LeantRight", -kWebTestG / 2, kWebTestG * 0.866, 0, 0, {0.5f, -0.866f, 0}},
                      // Turned a quarter anticlockwise and shown in landscape: the device's right
                      // side is up, and the screen's up is the room's.
                      MotionCase{"LandscapeAnticlockwise", kWebTestG, 0, 0, 90, {0, -1, 0}},
                      MotionCase{"LandscapeClockwise", -kWebTestG, 0, 0, 270, {0, -1, 0}},
                      MotionCase{"LandscapeClockwiseAsMinus90", -kWebTestG, 0, 0, -90, {0, -1, 0}},
                      MotionCase{"UpsideDown", 0, -kWebTestG, 0, 180, {0, -1, 0}},
                      // In landscape, a push along the device's top is the screen's left-right.
                      MotionCase{"LandscapeSideways", 0, kWebTestG, 0, 90, {1, 0, 0}},
                      MotionCase{"AngleNotANumberIsNatural", 0, kWebTestG, 0, kWebTestNaN, {0, -1, 0}},
                      MotionCase{"ShockClamped", 1000 * kWebTestG, 0, -1000 * kWebTestG, 0, {-8, 0, 8}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WebMotion, SilentUntilAnEventWithNumbersAndKeepsTheLastGoodOne) {
  web::WebMotion motion;
  EXPECT_FALSE(motion.Reading());
  EXPECT_FALSE(motion.Changing()) << "a page without a sensor leaves the keys to tilt the phone";
  // One component that is not a number discards the whole event; the source stays as silent as if
  // nothing had come.
  motion.Hear(kWebTestNaN, 0, 0, 0);
  EXPECT_FALSE(motion.Reading());
  motion.Hear(0, kWebTestG, 0, 0);
  // An infinite value is dropped the same way, so the reading below is still the -1 from the event
  // before it.
  motion.Hear(0, std::numeric_limits<double>::infinity(), 0, 0);
  ASSERT_TRUE(motion.Reading());
  EXPECT_NEAR(motion.Reading()->y, -1, 1e-4f);
  EXPECT_TRUE(motion.Changing());
}

TEST(WebMotion, TheSensorOutranksTheKeysOnceItSpeaks) {
  // Shared, so the test can go on feeding events after the platform, and the source with it, has
  // been moved into the world.
  auto motion = std::make_shared<web::WebMotion>();
  engine::Platform platform;
  platform.services.Provide<engine::MotionSource>(motion);
  engine::World world(std::move(platform));
  engine::AccelerometerFeed& feed = world.Service<engine::AccelerometerFeed>();
  world.Step(0.016f);
  // A registered source is not enough: until it has heard an event, the feed does not name the
  // sensor as its source.
  EXPECT_NE(feed.Current(), engine::AccelerometerFeed::Source::Sensor);
  motion->Hear(kWebTestG, 0, 0, 0);
  world.Step(0.016f);
  EXPECT_EQ(feed.Current(), engine::AccelerometerFeed::Source::Sensor);
  EXPECT_NEAR(engine::Input::Of(world).Acceleration().x, -1, 1e-4f);
}

TEST(WebLanguage, TheFirstTheAppKnowsElseTheFirstGiven) {
  struct Case {
    const char* languages;
    const char* language;
    const char* expected;
  };
  // The list is searched in order with spaces trimmed, and the first language the app knows wins,
  // returned as it was spelt, region included. If none is known the first entry is returned, and
  // the single language is used only when the list has none.
  const Case cases[] = {
      {"ru-RU,ru,en-US", "ru-RU", "ru-RU"},
      {"de-DE, ru ,en", "de-DE", "ru"},  // German has no texts; Russian was the second choice
      {"de-DE,fr", "de-DE", "de-DE"},    // none known: the first, which the app shows in English
      {"", "ru", "ru"},                  // an old browser with no list
      {",,", "", ""},
      {"EN-gb", "", "EN-gb"},
  };
  for (const Case& c : cases) EXPECT_EQ(web::ChooseLanguage(c.languages, c.language), c.expected) << c.languages;
}

TEST(WebVibration, NothingForNoTimeAndLongBuzzesCut) {
  std::vector<int> buzzes;
  // The lambda stands for the browser and records only what gets through: zero and negative times
  // never reach it, and 600000 arrives cut to kLongest.
  web::WebVibration v([&](int ms) { buzzes.push_back(ms); });
  v.Vibrate(0);
  v.Vibrate(-20);
  v.Vibrate(40);
  v.Vibrate(600000);
  EXPECT_EQ(buzzes, (std::vector<int>{40, web::WebVibration::kLongest}));
}

TEST(WebUrlOpener, HttpsAndTheAppsOwnPagesReachTheBrowserAndABlockedTabIsAFailure) {
  std::vector<std::string> tabs, documents;
  bool blocked = false;
  // The first lambda receives web addresses, the second the paths of shipped pages, and the answer
  // of either becomes the result of Open. Both read blocked by reference, so setting it halfway
  // through the test changes what they answer.
  web::WebUrlOpener opener(
      [&](const std::string& url) {
        tabs.push_back(url);
        return !blocked;
      },
      [&](const std::string& path) {
        documents.push_back(path);
        return !blocked;
      },
      {"/assets", "/generated/"});
  EXPECT_TRUE(opener.Open("HTTPS://example.org/policy?lang=ru"));
  EXPECT_TRUE(opener.Open("file:///assets/policy/privacy%20policy.html"));
  EXPECT_FALSE(opener.Open("file:///etc/passwd")) << "a file: link passes the shared check but is no page of ours";
  EXPECT_FALSE(opener.Open("http://example.org/"));
  EXPECT_FALSE(opener.Open("javascript:alert(1)"));
  blocked = true;
  EXPECT_FALSE(opener.Open("https://example.org/blocked"));
  EXPECT_FALSE(opener.Open("file:///generated/fonts/about.html"));
  EXPECT_EQ(tabs, (std::vector<std::string>{"HTTPS://example.org/policy?lang=ru", "https://example.org/blocked"}));
  EXPECT_EQ(documents, (std::vector<std::string>{"/assets/policy/privacy policy.html", "/generated/fonts/about.html"}));
}

TEST(WebUrlOpener, OnlyPagesInsideTheAssetFoldersAreShippedDocuments) {
  const std::vector<std::filesystem::path> roots = {"/assets", "/generated/"};
  struct Case {
    const char* url;
    const char* expected;  // null: refused
  };
  // Escapes are decoded and dot segments resolved before the path is compared with the roots, so
  // %2E%2E counts as a step up. The comparison is by whole folder names, which keeps /assetsmore
  // out of /assets. Broken escapes, an encoded zero byte, a host part, another scheme and the
  // .json file are each refused.
  const Case cases[] = {
      {"file:///assets/policy/privacy.html", "/assets/policy/privacy.html"},
      {"FILE:///assets/./policy/../policy/privacy.html", "/assets/policy/privacy.html"},
      {"file:///assets/../data/settings.html", nullptr},
      {"file:///assets/%2E%2E/data/x.html", nullptr},
      {"file:///assetsmore/x.html", nullptr},
      {"file:///assets/config/ads.json", nullptr},
      {"file:///assets/x.html%00.png", nullptr},
      {"file:///assets/bad%zz.html", nullptr},
      {"file:///assets/cut%2", nullptr},
      {"file://assets/x.html", nullptr},
      {"https:///assets/x.html", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = web::ShippedDocument(c.url, roots);
    // Dereferencing got in the refusal message is fine, because gtest evaluates the streamed text
    // only when the check fails, and then got holds a value.
    if (c.expected)
      EXPECT_EQ(got, std::optional<std::string>(c.expected)) << c.url;
    else
      EXPECT_FALSE(got) << c.url << " gave " << *got;
  }
}

TEST(WebScreenSleep, HoldsTheScreenAwakeWhileForbiddenAndLetsGoAsItEnds) {
  // Outlives the inner scope so that the call made by the destructor can still be recorded.
  // Creating the object sends nothing; forbidding sleep sends true and its end sends false.
  std::vector<bool> awake;
  {
    web::WebScreenSleep sleep([&](bool a) { awake.push_back(a); });
    EXPECT_TRUE(sleep.Allowed());
    sleep.Allow(false);
    EXPECT_FALSE(sleep.Allowed());
  }
  EXPECT_EQ(awake, (std::vector<bool>{true, false}));
}

TEST(WebPageVisibility, AHiddenPageHoldsTheFocusUntilShownAgain) {
  engine::World world;
  web::PageVisibility page(world);
  page.Set(true);
  EXPECT_TRUE(world.HasFocus());
  page.Set(false);
  // Hiding twice must still leave a single holder, or showing the page once would not give the
  // focus back.
  page.Set(false);
  EXPECT_FALSE(world.HasFocus());
  EXPECT_EQ(device::Focus::Of(world).Holders(), std::vector<std::string>{"page hidden"});
  // Focus needs both: no holder left and the window's own focus. Showing the page removes the
  // holder but cannot override the window.
  device::Focus::Of(world).SetWindowFocus(false);
  page.Set(true);
  EXPECT_FALSE(world.HasFocus()) << "the window's own word still counts";
  device::Focus::Of(world).SetWindowFocus(true);
  EXPECT_TRUE(world.HasFocus());
}

// Presses read by a component, frame by frame.
class WebBackReader : public engine::Component {
 public:
  // One entry per frame in each, so an index is a frame number and the tests can compare whole
  // histories.
  std::vector<bool> pressed, held;
  bool quitOnBack = false;

 protected:
  void OnUpdate() override {
    engine::Input& input = engine::Input::Of(GetWorld());
    pressed.push_back(input.BackPressedThisFrame());
    held.push_back(input.KeyHeld(engine::Key::Escape));
    // Asks to quit within the frame, so the request is already pending when the rest of that same
    // step runs.
    if (quitOnBack && input.BackPressedThisFrame()) device::Quit::Of(GetWorld()).Request();
  }
};

TEST(WebPageBack, TheBrowsersBackIsTheBackKeyForOneFrame) {
  engine::World world;
  auto& reader = world.CreateObject("reader").AddComponent<WebBackReader>();
  web::PageBack back(world, nullptr);
  world.Step(0.016f);
  // Called between frames, so the press shows in the next one, index 1. It is released by itself
  // in the frame after, with no second call.
  back.Back();
  for (int i = 0; i < 3; ++i) world.Step(0.016f);
  EXPECT_EQ(reader.pressed, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(reader.held, (std::vector<bool>{false, true, false, false}));
}

TEST(WebPageBack, AQuitIsTakenBackAndHandedToThePageInTheAppsLanguage) {
  engine::World world;
  auto& reader = world.CreateObject("reader").AddComponent<WebBackReader>();
  reader.quitOnBack = true;
  std::vector<std::string> left;
  web::PageBack back(world, [&](const std::string& text) { left.push_back(text); });
  device::SystemLanguage::Of(world).Set("ru-RU");
  back.Back();
  world.Step(0.016f);
  // The request was made and withdrawn inside the single step above, so code that looks between
  // frames never sees it.
  EXPECT_FALSE(device::Quit::Of(world).Requested()) << "the host would end the page's loop";
  EXPECT_EQ(left, std::vector<std::string>{web::PlayAgainText("ru")});
  // Without this the check above would also pass if every language had the same text.
  EXPECT_NE(web::PlayAgainText("ru"), web::PlayAgainText("en"));
  // A further frame must not hand the page a second farewell for the same quit.
  world.Step(0.016f);
  EXPECT_EQ(back.Left(), 1);
}

TEST(WebTorch, FollowsTheStandInCameraAndPutsItOutAsItEnds) {
  // Kept by the test as well as the world, so that it can open and drive the camera the follower
  // watches.
  auto bridge = std::make_shared<device::DesktopCameraBridge>();
  engine::Platform platform;
  platform.services.Provide<device::CameraBridge>(bridge);
  engine::World world(std::move(platform));
  std::vector<bool> lights;
  {
    web::TorchFollower torch(world, [&](bool on) { lights.push_back(on); });
    world.Step(0.016f);
    auto camera = device::AsObject(bridge->CallStatic("android.hardware.Camera", "open", {0}));
    ASSERT_TRUE(camera);
    // Parameters are changed on an object fetched from the camera and take effect when handed back
    // through setParameters, so the order of these calls matters.
    auto params = device::AsObject(camera->Call("getParameters", {}));
    params->Call("setFlashMode", {std::string("torch")});
    camera->Call("setParameters", {params});
    camera->Call("startPreview", {});
    world.Step(0.016f);
    world.Step(0.016f);
    // Two frames ran with the torch on but only one call was made: the follower reports changes,
    // not states. The frame before the camera was opened reported nothing either.
    EXPECT_EQ(lights, std::vector<bool>{true});
  }
  EXPECT_EQ(lights, (std::vector<bool>{true, false}));
}

}  // namespace
