// The rate-us dialog as the app places it, across launches: each run is a new world on the
// same settings store, link opener and analytics. Taps and typing go through the real event
// system and text field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/core/MsgBase.h"
#include "app/core/UxLab.h"
#include "app/core/UxShareData.h"
#include "app/progress/ProgressAssets.h"
#include "app/scene/RateUsUi.h"
#include "app/shell/UxRateUs.h"
#include "common/AdsUiFixture.h"
#include "common/TempDir.h"
#include "platform/device/Analytics.h"
#include "platform/device/FileAnalytics.h"
#include "platform/device/SystemLanguage.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/store/SettingsStore.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"

namespace app {
namespace {

using device::RecordingAnalytics;
using Events = std::vector<RecordingAnalytics::Event>;

// Plays the rating dialog through whole runs of the app and checks what it leaves behind: the
// stored rating, the analytics events and the opened links. NewRun throws the world away and
// builds another on the same store and services, so a later run sees what an earlier one kept.
// Because a first run shows no dialog, most tests call PastTheFirstRun and then LeaveLighter,
// whose message brings the dialog up. Taps and typing are then fed frame by frame to the parts
// found by name inside it. The last test sets up its own world to read the events back from a
// file.
constexpr const char* kStorePage = "https://store.example/apps/details?id=com.kelpmor.lighter";

// Members are public because the act functions in EndCase reach them from outside the class.
class RateUsTest : public ::testing::Test {
 public:
  // Held outside the world and handed to each new one, so stored values, opened links and events
  // add up over the runs of a test.
  std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
  std::shared_ptr<device::RecordingUrlOpener> urls = std::make_shared<device::RecordingUrlOpener>();
  std::shared_ptr<device::Analytics> analytics = std::make_shared<RecordingAnalytics>();
  std::unique_ptr<engine::World> world;

  RateUsTest() { NewRun(); }

  // A launch of the app: a fresh world with the dialog's opener, as a scene places it.
  void NewRun(const char* language = "en") {
    // Ends the old run before the next one is built; the assignment below alone would have both
    // worlds alive on one store for a while.
    world.reset();
    engine::Platform platform{.store = store,
                              .assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                              .imageDecoder = std::make_shared<test::BlockDecoder>()};
    platform.services.Provide<device::UrlOpener>(urls).Provide<device::Analytics>(analytics);
    world = std::make_unique<engine::World>(std::move(platform));
    device::SystemLanguage::Of(*world).Set(language);
    world->Service<engine::EventSystem>();
    ui::BuildRateUs(*world);
    Frame();
  }

  // The first run that leaves the lighter only marks itself; the next one is due.
  void PastTheFirstRun() {
    // The message makes the first world write its mark to the store, and the second world finds it
    // there.
    LeaveLighter();
    NewRun();
  }

  // What the start screen publishes when the user leaves the lighter.
  void LeaveLighter() {
    Publish(*world, MsgBase::Create(nullptr, UxShareData::MSG_SHOW_RATE_US, true));
    Frame();
  }

  // Searched afresh at each call, since a tap can end a dialog and leave an older pointer
  // dangling.
  std::vector<UxRateUs*> Dialogs() const {
    std::vector<UxRateUs*> live;
    for (const auto& found : world->FindAll<UxRateUs>(false)) live.push_back(found.component);
    return live;
  }
  // EXPECT_EQ records a wrong count and goes on; with no dialog, at(0) then throws and ends the
  // test before anything is dereferenced.
  UxRateUs& Dialog() {
    auto dialogs = Dialogs();
    EXPECT_EQ(dialogs.size(), 1u);
    return *dialogs.at(0);
  }
  engine::SceneObject& Part(std::string_view name) {
    engine::SceneObject* found = UxLab::FindChildObj(Dialog().Owner().GetTransform(), name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool Shown(std::string_view name) { return Part(name).ActiveInHierarchy(); }

  template <class Fn>
  void Frame(Fn feed) {
    feed(engine::Input::Of(*world));
    world->Step(0.016f);
  }
  void Frame() {
    Frame([](engine::Input&) {});
  }
  // Press and release go in separate frames at one point, read beforehand: the press may change
  // the layout and the release may end the dialog, after which o must not be touched.
  void Tap(engine::SceneObject& o) {
    const engine::Vec3 p = o.GetTransform().Position();
    Frame([&](engine::Input& in) { in.PointerDown({p.x, p.y}, 0); });
    Frame([&](engine::Input& in) { in.PointerUp({p.x, p.y}, 0); });
  }
  void Tap(std::string_view name) { Tap(Part(name)); }
  // The dimmed screen above the panel, near the top left corner.
  void TapBackdrop() {
    Frame([](engine::Input& in) { in.PointerDown({100, 1850}, 0); });
    Frame([](engine::Input& in) { in.PointerUp({100, 1850}, 0); });
  }
  void PickStars(int count) { Tap("star" + std::to_string(count)); }
  // Goes to the field that has the focus, so WriteFeedback taps the input first and a later Type
  // carries on in it.
  void Type(const std::string& text) {
    Frame([&](engine::Input& in) { in.TypeText(text); });
  }
  void WriteFeedback(const std::string& text) {
    Tap("input");
    Type(text);
  }

  // The cast holds as long as analytics is the RecordingAnalytics created above; a test that puts
  // another kind there must not call this.
  const Events& Recorded() const { return static_cast<RecordingAnalytics&>(*analytics).events; }
  std::vector<engine::Color> StarColours() {
    std::vector<engine::Color> colours;
    for (const auto& star : Dialog().starsImages) colours.push_back(star->color);
    return colours;
  }
};

TEST_F(RateUsTest, TheFirstRunWithADialogShowsNoneAndMarksItselfTheNextShowsOneForEachExit) {
  LeaveLighter();
  EXPECT_TRUE(Dialogs().empty()) << "never in the first run";
  EXPECT_EQ(store->GetInt(UxRateUs::KEY_FIRST_LAUNCH, 0), 1);
  // The mark is in the store by now, but this world started without it and must stay quiet to its
  // end.
  LeaveLighter();
  EXPECT_TRUE(Dialogs().empty()) << "nor later in that run";

  NewRun();
  LeaveLighter();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(StarColours(), std::vector<engine::Color>(5, UxRateUs::kStarOff));
  EXPECT_FALSE(Shown("yes")) << "no confirm before a star is picked";
  EXPECT_TRUE(Shown("no"));
  EXPECT_FALSE(Shown("feedback"));
  EXPECT_FALSE(store->HasKey(UxRateUs::KEY_RATE_US));
  // Nothing answered the first dialog, so a second message puts another beside it.
  LeaveLighter();
  EXPECT_EQ(Dialogs().size(), 2u) << "each message while due makes one";
  EXPECT_TRUE(Recorded().empty());
}

struct EndCase {
  std::string name;
  std::function<void(RateUsTest&)> act;
  std::optional<int> stored;  // "rate_us" afterwards; none: not written
  Events events;
  std::vector<std::string> opened;
  bool shownNextRun;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RateUsEndTest : public RateUsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RateUsEndTest, EndsTheDialogWithWhatIsStoredSentAndOpened) {
  const EndCase& c = GetParam();
  PastTheFirstRun();
  LeaveLighter();
  ASSERT_EQ(Dialogs().size(), 1u);
  c.act(*this);
  EXPECT_TRUE(Dialogs().empty());
  // The default of -1 keeps a missing key from passing for the 0 that declining stores.
  if (c.stored)
    EXPECT_EQ(store->GetInt(UxRateUs::KEY_RATE_US, -1), *c.stored);
  else
    EXPECT_FALSE(store->HasKey(UxRateUs::KEY_RATE_US));
  EXPECT_EQ(Recorded(), c.events);
  EXPECT_EQ(urls->opened, c.opened);
  LeaveLighter();
  EXPECT_TRUE(Dialogs().empty()) << "not again in this run";

  // A new world on the same store: a kept rating, even 0, silences the dialog here, while a
  // backdrop tap writes no key and the dialog comes back.
  NewRun();
  LeaveLighter();
  EXPECT_EQ(Dialogs().size(), c.shownNextRun ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, RateUsEndTest,
                         ::testing::Values(EndCase{"FiveStarsGoToTheStore",
                                                   [](RateUsTest& e) {
                                                     e.PickStars(5);
                                                     e.Tap("yes");
                                                   },
                                                   5,
                                                   {{"rate_us", {{"confirm", 5}}}},
                                                   {kStorePage},
                                                   false},
                                           EndCase{"TwoStarsSendFeedback",
                                                   [](RateUsTest& e) {
                                                     // Two stars lead to the form and not to the store
                                                     // page. The rating is sent at "yes" and the text at
                                                     // "send", under a key that carries the star count,
                                                     // so there are two events and no link.
                                                     e.PickStars(2);
                                                     e.Tap("yes");
                                                     e.WriteFeedback("Fix the wheel");
                                                     e.Tap("send");
                                                   },
                                                   2,
                                                   {{"rate_us", {{"confirm", 2}}},
                                                    {"rate_us", {{"feedback_2", std::string("Fix the wheel")}}}},
                                                   {},
                                                   false},
                                           EndCase{"DecliningStoresZero",
                                                   [](RateUsTest& e) {
                                                     // The four picked stars are dropped: both the store
                                                     // and the event get 0.
                                                     e.PickStars(4);
                                                     e.Tap("no");
                                                   },
                                                   0,
                                                   {{"rate_us", {{"no", 0}}}},
                                                   {},
                                                   false},
                                           EndCase{"ATapOnTheBackdropEndsOnlyThisRun",
                                                   [](RateUsTest& e) {
                                                     e.Tap("caption");
                                                     EXPECT_EQ(e.Dialogs().size(), 1u)
                                                         << "a tap on the panel stays there";
                                                     e.TapBackdrop();
                                                   },
                                                   std::nullopt,
                                                   {},
                                                   {},
                                                   true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(RateUsTest, LowRatingsOpenTheFeedbackFormWhoseSendButtonFollowsTheText) {
  PastTheFirstRun();
  LeaveLighter();
  PickStars(4);
  PickStars(2);
  const engine::Color lit = Dialog().mainColor;
  EXPECT_EQ(StarColours(),
            (std::vector<engine::Color>{lit, lit, UxRateUs::kStarOff, UxRateUs::kStarOff, UxRateUs::kStarOff}))
      << "a lower pick dims the stars above it";
  EXPECT_TRUE(Shown("yes"));
  Tap("yes");
  EXPECT_TRUE(Shown("feedback")) << "three or fewer stars ask what is wrong";
  EXPECT_FALSE(Shown("send"));
  WriteFeedback("ok");
  EXPECT_TRUE(Shown("send"));
  // Two backspaces, one for each letter of "ok"; the field still has the focus.
  Type("\b\b");
  EXPECT_FALSE(Shown("send")) << "hidden again once the text is erased";

  Tap("back");
  EXPECT_FALSE(Shown("feedback"));
  EXPECT_EQ(Dialog().selectCountStar, 2) << "the stars stay as picked";
  // Four stars pass the limit of three, so this time "yes" opens the store page and ends the
  // dialog.
  PickStars(4);
  Tap("yes");
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(urls->opened, std::vector<std::string>{kStorePage});
  EXPECT_EQ(store->GetInt(UxRateUs::KEY_RATE_US, -1), 4);
  // The confirm of 2 had gone out before "back", so both are recorded though the store keeps just
  // the 4.
  EXPECT_EQ(Recorded(), (Events{{"rate_us", {{"confirm", 2}}}, {"rate_us", {{"confirm", 4}}}}));
}

TEST_F(RateUsTest, TheStorePageCarriesThePackageNameEncodedAndTheOpenedLinkIsLogged) {
  PastTheFirstRun();
  LeaveLighter();
  // Sent raw, the & would start a second query parameter; encoded, & becomes %26, = becomes %3D
  // and the space %20, so the whole name stays in id.
  Dialog().packageName = "com.kelpmor.lighter&id=other app";
  PickStars(5);
  engine::LogCapture log;
  Tap("yes");
  const std::string page = "https://store.example/apps/details?id=com.kelpmor.lighter%26id%3Dother%20app";
  EXPECT_EQ(urls->opened, std::vector<std::string>{page});
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "url: opened " + page));
}

TEST(RateUsFeedbackFile, TheTypedTextIsTheAnalyticsLineWrittenToTheDataFolder) {
  engine::TempDir dir("rate-us");
  ASSERT_FALSE(dir.Path().empty());
  auto store = std::make_shared<engine::MemoryStore>();
  // Writes the mark by hand, so one world is enough and its first message brings up the dialog.
  store->SetInt(UxRateUs::KEY_FIRST_LAUNCH, 1);
  engine::Platform platform{.store = store,
                            .assetRoots = {LIGHTER_ASSETS_DIR, LIGHTER_GENERATED_DIR},
                            .imageDecoder = std::make_shared<test::BlockDecoder>()};
  auto file = std::make_shared<device::FileAnalytics>(dir.Path());
  platform.services.Provide<device::Analytics>(file);
  engine::World world(std::move(platform));
  device::SystemLanguage::Of(world).Set("ru");
  world.Service<engine::EventSystem>();
  ui::BuildRateUs(world);
  world.Step(0.016f);
  Publish(world, MsgBase::Create(nullptr, UxShareData::MSG_SHOW_RATE_US, true));
  world.Step(0.016f);
  UxRateUs* dialog = world.FindFirst<UxRateUs>(false);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->inputField.Get(), nullptr);
  EXPECT_EQ(dialog->inputField->placeholder, "Ваш отзыв");
  // Does what the fixture's Tap does, on this test's own world; dialog must not be used again once
  // "send" has ended it.
  const auto tap = [&](std::string_view name) {
    const engine::Vec3 p = UxLab::FindChildObj(dialog->Owner().GetTransform(), name)->GetTransform().Position();
    engine::Input::Of(world).PointerDown({p.x, p.y}, 0);
    world.Step(0.016f);
    engine::Input::Of(world).PointerUp({p.x, p.y}, 0);
    world.Step(0.016f);
  };
  tap("star1");
  tap("yes");
  tap("input");
  // Quotes and Cyrillic letters check that the text survives JSON escaping and reading back.
  const std::string text = "Мало \"искр\"";
  engine::Input::Of(world).TypeText(text);
  world.Step(0.016f);
  tap("send");

  // Read while the analytics object and the world are still alive, so the events must reach the
  // file without waiting for either to be destroyed.
  std::ifstream in(file->File());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "rate_us");
  EXPECT_EQ(lines[0]["params"], nlohmann::json({{"confirm", 1}}));
  EXPECT_EQ(lines[1]["params"], nlohmann::json({{"feedback_1", text}}));
  EXPECT_EQ(store->GetInt(UxRateUs::KEY_RATE_US, -1), 1);
}

}  // namespace
}  // namespace app
