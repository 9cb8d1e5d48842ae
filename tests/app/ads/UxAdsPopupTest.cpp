// The rewarded-ad popup as built for scenes: its offers in both languages, the pause it holds
// and gives back however it closes, callers' subscriptions across openings, test mode, the
// failure toast, and the secondary network's outcomes.
#include <gtest/gtest.h>

#include "app/ads/SecondaryAdsWrapper.h"
#include "common/AdsUiFixture.h"
#include "platform/device/Focus.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/DrawList.h"

namespace app::Ads {
namespace {

using adsdk::ShowCompletionState;

// Opens the popup with Init, answers it by tap, back key or network fake, and checks the grant,
// the time scale and the toast. Init saves the scale and sets it to 0; closing gives it back. On a
// yes, a purchase (kind 2) or test mode grants at once; otherwise the primary network is asked if
// it has an advert and the device is not Russian, then the secondary. Grants arrive on the shared
// eventOk stream. Callers must subscribe after Init, because each opening drops the subscriptions
// left from the one before.
const std::string kRewarded = "Android_Rewarded";
const std::string kTestToast = "Награда за рекламу.\nВ тестовом режиме";

// Cases named by their `name` field.
template <class Case>
std::string Named(const ::testing::TestParamInfo<Case>& info) {
  // gtest makes this part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  return info.param.name;
}

class UxAdsPopupTest : public test::AdsUiFixture {
 protected:
  float TimeScale() { return world.GetClock().timeScale; }
  void SetTimeScale(float s) { world.GetClock().timeScale = s; }
  // Press and release get a frame each, so the key is up again before a test presses it a second
  // time.
  void BackKey() {
    Frame([&] { engine::Input::Of(world).KeyDown(engine::Key::Escape); });
    Frame([&] { engine::Input::Of(world).KeyUp(engine::Key::Escape); });
  }
  void SecondaryReady() {
    SecondaryAdsWrapper::Load(kRewarded);
    secondary->AnswerLoaded(kRewarded);
  }
  // Asks both the object and the static flag, so a popup on which the two disagree does not count
  // as open.
  bool Open() const { return PopupObject().ActiveInHierarchy() && UxAdsPopup::isOpen(); }

  // Counts the grants received. Subscribe it after Init: an opening disposes what was subscribed
  // before it.
  test::OkCounter ok;
};

struct OfferCase {
  const char* name;
  const char* language;
  // Passed to Init in this order. The kind decides which numbers reach the text: kind 1 shows cost
  // minus coin, so 100 and 30 give 70, and then the reward, while kind 2 shows the cost alone.
  int kind, reward, cost, coin;
  const char* message;
};

class UxAdsPopupOffers : public UxAdsPopupTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UxAdsPopupOffers, ReadInTheDevicesLanguageWithItsNumbersInBold) {
  const OfferCase& c = GetParam();
  // The language comes first because Init is what writes the message.
  Speak(c.language);
  UxAdsPopup::Init(c.kind, c.reward, c.cost, c.coin);
  EXPECT_EQ(popup->typePopup, c.kind);
  EXPECT_EQ(Message(), c.message);
}

// In the last row the shortfall is 2147483647 - (-2147483648) = 4294967295, which a 32-bit int
// cannot hold. The lowest int is written as a subtraction because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UxAdsPopupOffers,
    ::testing::Values(
        OfferCase{"CoinsForAnAdvertEn", "en", 0, 50, 0, 0, "View ads and get <b>50</b> coins?"},
        OfferCase{"CoinsForAnAdvertRu", "ru", 0, 50, 0, 0, "Посмотреть рекламу и получить <b>50</b> монет?"},
        OfferCase{"NotEnoughCoinsEn", "en", 1, 50, 100, 30,
                  "Not enough <b>70</b> coins.\nView ads and get <b>50</b> coins?"},
        OfferCase{"NotEnoughCoinsRu", "ru", 1, 50, 100, 30,
                  "Не хватает <b>70</b> монет.\nПосмотреть рекламу и получить <b>50</b> монет?"},
        OfferCase{"BuyEn", "en", 2, 0, 100, 0, "Buy the selected item for <b>100</b> coins?"},
        OfferCase{"BuyRu", "ru", 2, 0, 100, 0, "Купить выбранный элемент за <b>100</b> монет?"},
        OfferCase{"OpenByAdvertEn", "en", 3, 0, 0, 0, "Continue the game for viewing ads?"},
        OfferCase{"OpenByAdvertRu", "ru", 3, 0, 0, 0, "Продолжить игру за просмотр рекламы?"},
        OfferCase{"AGermanDeviceReadsEnglish", "de", 2, 0, 7, 0, "Buy the selected item for <b>7</b> coins?"},
        // The shortfall of extreme numbers is worked out without overflowing.
        OfferCase{"AShortfallBeyondInt", "en", 1, 1, 2147483647, -2147483647 - 1,
                  "Not enough <b>4294967295</b> coins.\nView ads and get <b>1</b> coins?"}),
    Named<OfferCase>);

TEST_F(UxAdsPopupTest, TheLabelDrawsTheNumbersBoldOverTwoLines) {
  UxAdsPopup::Init(1, 50, 100, 30);
  // Kept in a local because item, below, points into its texts.
  const engine::DrawList list = Draw();
  const engine::TextItem* item = nullptr;
  for (const engine::DrawItem& d : list.items)
    if (d.kind == engine::DrawItem::Kind::Text && d.source == &popup->messageText->Owner())
      item = &list.texts[d.textIndex];
  ASSERT_NE(item, nullptr) << "the message is drawn";
  std::vector<std::pair<std::string, bool>> runs;
  for (const engine::TextRun& r : item->runs) runs.emplace_back(r.text, r.bold);
  // The bold tags split the message into runs and are not drawn themselves, while the line break
  // stays inside the plain run.
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, bool>>{{"Not enough ", false},
                                                             {"70", true},
                                                             {" coins.\nView ads and get ", false},
                                                             {"50", true},
                                                             {" coins?", false}}));
}

TEST_F(UxAdsPopupTest, AnOfferOfAnotherKindOpensButLeavesTheMessageAsItWas) {
  UxAdsPopup::Init(2, 0, 40, 0);
  popup->BtnNo();
  // Kind 9 has no text of its own, so the label still shows the offer of 40 and none of the
  // numbers passed here.
  UxAdsPopup::Init(9, 1, 2, 3);
  EXPECT_TRUE(Open());
  EXPECT_EQ(popup->typePopup, 9);
  EXPECT_EQ(Message(), "Buy the selected item for <b>40</b> coins?");
}

TEST_F(UxAdsPopupTest, ThePauseLastsWhileOpenAndEndsHoweverThePopupCloses) {
  const std::vector<std::pair<std::string, std::function<void()>>> closers = {
      {"the no button", [&] { TapNo(); }},
      {"the back key", [&] { BackKey(); }},
      {"an eventOk from anyone", [&] { UxAdsPopup::eventOk().OnNext(true); }},
  };
  for (const auto& [how, close] : closers) {
    SCOPED_TRACE(how);
    // A scale other than 1, so that giving back the saved value can be told from a plain reset to
    // 1. Several tests below choose odd scales for the same reason.
    SetTimeScale(0.5f);
    UxAdsPopup::Init(0, 50, 0, 0);
    EXPECT_TRUE(Open());
    EXPECT_EQ(TimeScale(), 0.f);
    world.RunFor(0.2f);
    EXPECT_EQ(TimeScale(), 0.f) << "still paused";
    close();
    // Closing takes effect at once: the object, the flag and the scale are all checked without a
    // further step.
    EXPECT_FALSE(PopupObject().ActiveSelf());
    EXPECT_FALSE(UxAdsPopup::isOpen());
    EXPECT_EQ(TimeScale(), 0.5f);
  }
  EXPECT_TRUE(Played("back")) << "the no button's sound";
}

TEST_F(UxAdsPopupTest, TheBackKeyThatClosesThePopupIsTheirsForThatFrameOnly) {
  EXPECT_FALSE(UxAdsPopup::TookBackKey());
  UxAdsPopup::Init(3, 0, 0, 0);
  EXPECT_TRUE(UxAdsPopup::TookBackKey()) << "open";
  Frame([&] { engine::Input::Of(world).KeyDown(engine::Key::Escape); });
  EXPECT_FALSE(UxAdsPopup::isOpen());
  // isOpen is already false here, so code that reads the same key later in the frame can learn
  // only from TookBackKey that the press was used up.
  EXPECT_TRUE(UxAdsPopup::TookBackKey()) << "the frame whose key closed it";
  Frame([&] { engine::Input::Of(world).KeyUp(engine::Key::Escape); });
  EXPECT_FALSE(UxAdsPopup::TookBackKey());
}

TEST_F(UxAdsPopupTest, ASecondOpeningWhileOpenKeepsTheScaleSavedByTheFirst) {
  SetTimeScale(1.5f);
  UxAdsPopup::Init(2, 0, 100, 0);
  UxAdsPopup::Init(2, 0, 100, 0);  // two lock buttons answering one click
  // At the second Init the scale was already 0. Saving that would make the popup give back 0 on
  // closing and leave the game stopped.
  EXPECT_EQ(popup->tempTimeScale, 1.5f);
  TapNo();
  EXPECT_EQ(TimeScale(), 1.5f) << "the game resumes";
  UxAdsPopup::Init(2, 0, 100, 0);
  SetTimeScale(0.25f);  // something changed the scale while the popup was open
  UxAdsPopup::Init(2, 0, 100, 0);
  TapNo();
  // The opening made at 1.5 decides: the 0.25 set in the meantime is neither saved by the second
  // Init nor kept on closing.
  EXPECT_EQ(TimeScale(), 1.5f);
}

TEST_F(UxAdsPopupTest, ACallerLeftFromADeclinedOfferIsDroppedAtTheNextOpening) {
  UxAdsPopup::Init(2, 0, 100, 0);
  test::OkCounter declined;
  declined.Subscribe();
  TapNo();
  // The declined caller's subscription is still held here. If the next Init did not drop it, the
  // yes to the offer of 60 would also grant the declined one of 100.
  EXPECT_EQ(UxAdsPopup::disPopup().Size(), 2u) << "declining disposes nothing";
  UxAdsPopup::Init(2, 0, 60, 0);
  ok.Subscribe();
  TapYes();
  EXPECT_EQ(declined.count, 0);
  EXPECT_EQ(ok.count, 1);
}

TEST_F(UxAdsPopupTest, APurchaseWithCoinsGrantsAtOnceClosesFirstAndTouchesNoNetwork) {
  // An advert is made available on purpose, so that the empty list of shows proves the purchase
  // did not ask for one.
  SecondaryReady();
  UxAdsPopup::Init(2, 0, 100, 0);
  bool closedFirst = false;
  // First limits the caller to one grant, and AddTo lets the next opening dispose the subscription
  // if no grant ever came.
  UxAdsPopup::eventOk()
      .First()
      .Subscribe([&](bool v) {
        EXPECT_TRUE(v);
        closedFirst = !PopupObject().ActiveSelf() && TimeScale() == 1.f;
      })
      .AddTo(UxAdsPopup::disPopup());
  TapYes();
  EXPECT_TRUE(closedFirst) << "the popup is closed before the caller grants";
  EXPECT_TRUE(secondary->shows.empty());
  // The order of the two checks matters: this test adds no controller, so there may be no primary
  // advert for Rewarded() to return.
  EXPECT_TRUE(primary->Created(adsdk::test::PrimaryKind::Rewarded).empty() || primary->Rewarded()->Shows() == 0);
  EXPECT_TRUE(UxSound::IsPlaying("click"));
}

TEST_F(UxAdsPopupTest, TestModeGrantsEveryAdvertOfferAtOnceWithItsToastAndNoAdvert) {
  TestMode(true);
  SecondaryReady();
  // Kind 2 is left out because it is paid for with coins and offers no advert.
  for (int kind : {0, 1, 3}) {
    SCOPED_TRACE(kind);
    UxAdsPopup::Init(kind, 50, 100, 30);
    ok.count = 0;
    // Repeated in each round, since every Init drops the subscription of the round before.
    ok.Subscribe();
    TapYes();
    EXPECT_EQ(ok.count, 1);
    EXPECT_FALSE(UxAdsPopup::isOpen());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_TRUE(ToastShows(kTestToast));
  }
  EXPECT_TRUE(secondary->shows.empty());
}

TEST_F(UxAdsPopupTest, WithNoAdvertAnywhereThePopupClosesWithTheFailureToastInTheDevicesLanguage) {
  for (const auto& [language, text] :
       {std::pair{"en", "Failed to load the video. Check internet connection"},
        std::pair{"ru", "Не удалось загрузить видео. Проверьте соединение с интернетом"}}) {
    SCOPED_TRACE(language);
    Speak(language);
    UxAdsPopup::Init(0, 50, 0, 0);
    ok.Subscribe();
    TapYes();
    EXPECT_FALSE(UxAdsPopup::isOpen());
    EXPECT_EQ(TimeScale(), 1.f);
    EXPECT_TRUE(ToastShows(text));
  }
  // Taken after the loop, so it covers both languages.
  EXPECT_EQ(ok.count, 0) << "no reward";
}

struct SecondaryCase {
  const char* name;
  ShowCompletionState state;
  bool granted;
};

// Here a skipped advert leaves the popup open; with the primary network, tested further down, a
// skipped one closes it.
class UxAdsPopupSecondary : public UxAdsPopupTest, public ::testing::WithParamInterface<SecondaryCase> {};

TEST_P(UxAdsPopupSecondary, OnlyAnAdvertWatchedToItsEndGrantsElseThePopupStaysOpen) {
  const SecondaryCase& c = GetParam();
  SecondaryReady();
  SetTimeScale(0.75f);
  UxAdsPopup::Init(3, 0, 0, 0);
  ok.Subscribe();
  TapYes();
  ASSERT_EQ(secondary->shows, std::vector<std::string>{kRewarded});
  EXPECT_TRUE(Open()) << "open while the advert shows";
  secondary->CompleteShow(kRewarded, c.state);
  EXPECT_EQ(ok.count, c.granted ? 1 : 0);
  EXPECT_EQ(Open(), !c.granted);
  // An ungranted popup is still open and so still holds the pause at 0; only closing brings back
  // 0.75.
  EXPECT_EQ(TimeScale(), c.granted ? 0.75f : 0.f);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UxAdsPopupSecondary,
                         ::testing::Values(SecondaryCase{"Completed", ShowCompletionState::Completed, true},
                                           SecondaryCase{"Skipped", ShowCompletionState::Skipped, false},
                                           SecondaryCase{"Undetermined", ShowCompletionState::Unknown, false}),
                         Named<SecondaryCase>);

TEST_F(UxAdsPopupTest, ASecondaryShowThatFailsLeavesThePopupOpenForTheUserToClose) {
  SecondaryReady();
  UxAdsPopup::Init(0, 50, 0, 0);
  ok.Subscribe();
  TapYes();
  secondary->FailShow(kRewarded, adsdk::ShowError::NoConnection, "down");
  // The wrapper passes no result on for a failed show, so the popup cannot know that it ended and
  // stays until the user closes it.
  EXPECT_TRUE(Open());
  BackKey();
  EXPECT_EQ(TimeScale(), 1.f);
  EXPECT_EQ(ok.count, 0);
}

TEST_F(UxAdsPopupTest, AnAnswerForAPopupThatIsGoneIsDropped) {
  SecondaryReady();
  UxAdsPopup::Init(3, 0, 0, 0);
  ok.Subscribe();
  TapYes();
  // Destroyed while the advert is showing, so no button or key closes the popup, and yet the pause
  // has to end.
  world.Destroy(PopupObject());
  world.Step(0.016f);
  EXPECT_EQ(TimeScale(), 1.f) << "the scale goes back with the popup";
  EXPECT_FALSE(UxAdsPopup::isOpen());
  secondary->CompleteShow(kRewarded, ShowCompletionState::Completed);
  EXPECT_EQ(ok.count, 0);
}

// What the primary advert does after the yes. The first two go through the fake advert and reach
// the popup as finished and skipped; Failed is sent to the popup directly.
enum class Answer { EarnedThenClosed, ClosedUnearned, Failed };

struct PrimaryCase {
  const char* name;
  Answer answer;
  // Kept apart from closed because a skipped advert closes the popup without granting anything.
  bool granted;
  bool closed;
};

class UxAdsPopupPrimary : public UxAdsPopupTest, public ::testing::WithParamInterface<PrimaryCase> {};

TEST_P(UxAdsPopupPrimary, FinishedGrantsSkippedClosesFailedLeavesItOpen) {
  const PrimaryCase& c = GetParam();
  AddController();
  PrimaryRewarded().FinishLoad();
  // Both networks have an advert ready, so the one that is shown tells which is asked first.
  SecondaryReady();
  SetTimeScale(0.6f);
  UxAdsPopup::Init(0, 50, 0, 0);
  ok.Subscribe();
  TapYes();
  EXPECT_EQ(PrimaryRewarded().Shows(), 1);
  EXPECT_TRUE(secondary->shows.empty()) << "the primary network comes first";
  switch (c.answer) {
    case Answer::EarnedThenClosed:
      PrimaryRewarded().EarnReward();
      PrimaryRewarded().Close();
      break;
    case Answer::ClosedUnearned: PrimaryRewarded().Close(); break;
    // Goes straight into the popup's result stream, past both the fake advert and the controller.
    case Answer::Failed: popup->getResult.OnNext(ShowResult::Failed); break;
  }
  world.Step(0.016f);  // the controller hands the outcome on at the end of the frame
  world.Step(0.016f);  // the popup takes it in the next frame
  EXPECT_EQ(ok.count, c.granted ? 1 : 0);
  EXPECT_EQ(Open(), !c.closed);
  EXPECT_EQ(TimeScale(), c.closed ? 0.6f : 0.f);
  // Extra frames in which a second delivery of the same outcome would show up.
  world.RunFor(0.5f);
  EXPECT_EQ(ok.count, c.granted ? 1 : 0) << "once";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UxAdsPopupPrimary,
                         ::testing::Values(PrimaryCase{"Finished", Answer::EarnedThenClosed, true, true},
                                           PrimaryCase{"Skipped", Answer::ClosedUnearned, false, true},
                                           PrimaryCase{"Failed", Answer::Failed, false, false}),
                         Named<PrimaryCase>);

TEST_F(UxAdsPopupTest, ARussianDeviceNeverShowsThePrimaryRewardedAdvertEvenWhenItIsLoaded) {
  AddController();
  Speak("ru");
  PrimaryRewarded().FinishLoad();
  // Without this, the missing show below could simply mean that no advert had loaded.
  ASSERT_TRUE(AdsController::isRewardLoaded());
  SecondaryReady();
  UxAdsPopup::Init(3, 0, 0, 0);
  ok.Subscribe();
  TapYes();
  EXPECT_EQ(PrimaryRewarded().Shows(), 0);
  EXPECT_EQ(secondary->shows, std::vector<std::string>{kRewarded});
  secondary->CompleteShow(kRewarded, ShowCompletionState::Completed);
  EXPECT_EQ(ok.count, 1);
}

TEST_F(UxAdsPopupTest, NeitherAPurchaseNorTestModeAsksANetworkThatHasAnAdvert) {
  AddController();
  PrimaryRewarded().FinishLoad();
  SecondaryReady();
  // Bought before test mode is switched on, so the purchase avoids the networks for its own
  // reason.
  UxAdsPopup::Init(2, 0, 100, 0);
  TapYes();
  TestMode(true);
  for (int kind : {0, 1, 3}) {
    UxAdsPopup::Init(kind, 50, 100, 30);
    TapYes();
  }
  EXPECT_EQ(PrimaryRewarded().Shows(), 0);
  EXPECT_TRUE(secondary->shows.empty());
  EXPECT_FALSE(UxAdsPopup::isOpen());
}

TEST_F(UxAdsPopupTest, APrimaryAnswerForAPopupThatIsGoneIsDropped) {
  AddController();
  PrimaryRewarded().FinishLoad();
  UxAdsPopup::Init(3, 0, 0, 0);
  ok.Subscribe();
  TapYes();
  world.Destroy(PopupObject());
  world.Step(0.016f);
  PrimaryRewarded().EarnReward();
  PrimaryRewarded().Close();
  // Primary outcomes are passed on over later frames, so a few must run before the missing grant
  // means anything.
  world.RunFor(0.1f);
  EXPECT_EQ(ok.count, 0);
  EXPECT_EQ(TimeScale(), 1.f);
}

// A full-screen advert holds the app's focus; the controller saves the scale on losing it (the
// popup's 0) and puts that back when the focus returns. A reward earned while the advert is
// still up closes the popup first; the game's scale must still win in the end.
TEST_F(UxAdsPopupTest, ClosedWhileAnAdvertHoldsTheFocusTheGamesScaleComesBackAfterTheFocus) {
  AddController();
  PrimaryRewarded().FinishLoad();
  SetTimeScale(0.8f);
  UxAdsPopup::Init(3, 0, 0, 0);
  ok.Subscribe();
  TapYes();
  // Taken after the yes, when the popup has already set the scale to 0, so 0 is what the
  // controller saves.
  device::Focus::Hold advert = device::Focus::Of(world).Take("advert");
  PrimaryRewarded().EarnReward();
  world.RunFor(0.1f);
  EXPECT_EQ(ok.count, 1) << "granted while the advert is up";
  EXPECT_FALSE(UxAdsPopup::isOpen());
  EXPECT_EQ(TimeScale(), 0.f) << "still paused behind the advert";
  // The controller now puts back its saved 0. The popup's 0.8 has to be applied after that, or the
  // game would stay stopped with no popup open.
  advert.Release();
  PrimaryRewarded().Close();
  world.RunFor(0.1f);
  EXPECT_EQ(TimeScale(), 0.8f);
}

TEST_F(UxAdsPopupTest, ReopenedBeforeTheFocusCameBackItStillKeepsTheGamesScale) {
  SetTimeScale(0.8f);
  UxAdsPopup::Init(3, 0, 0, 0);
  device::Focus::Hold advert = device::Focus::Of(world).Take("advert");
  BackKey();
  // Opened again while the focus is still away. This opening must carry on the 0.8 saved by the
  // first one, not whatever scale is set at this moment.
  UxAdsPopup::Init(0, 50, 0, 0);
  advert.Release();
  world.RunFor(0.1f);
  // The focus returning must not let the first closing end the pause that the second opening now
  // holds.
  EXPECT_EQ(TimeScale(), 0.f) << "open again";
  TapNo();
  EXPECT_EQ(TimeScale(), 0.8f);
}

// Uses a bare world because the fixture comes with a popup of its own.
TEST(UxAdsPopupMissing, WithNoPopupInALoadedSceneInitLogsAndOpensNothing) {
  engine::World world;
  // This root belongs to no loaded scene, so a popup component does exist but Init must not pick
  // it.
  engine::SceneObject& onTemplate = world.CreateRoot("template", nullptr);
  onTemplate.AddComponent<UxAdsPopup>();
  engine::LogCapture log;
  UxAdsPopup::Init(0, 50, 0, 0);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"Не могу найти popup с рекламой"});
  EXPECT_FALSE(UxAdsPopup::isOpen());
  EXPECT_EQ(world.GetClock().timeScale, 1.f);
}

}  // namespace
}  // namespace app::Ads
