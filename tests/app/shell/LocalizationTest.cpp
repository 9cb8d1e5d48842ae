// The string table and the label swap on Russian and other devices.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "app/shell/LanguageController.h"
#include "app/shell/LocalizeText.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Text.h"

namespace app {
namespace {

// Checks the translated string lookups and the component that swaps a label's text, both steered
// by the device language that Speak sets on the fixture's world. The LanguageController calls name
// no world, yet they follow that setting from one call to the next. A label differs: it takes its
// text once, while it is being created, so Speak has to come before Label. Other tests work on the
// tables themselves: no row may hide another, and Lookup has to choose between tables in order.
class Localization : public ::testing::Test {
 protected:
  void Speak(const char* code) { device::SystemLanguage::Of(world).Set(code); }

  // A label authored in English carrying its Russian text, joining the scene as a whole.
  engine::Text& Label(const std::string& ru) {
    // Holds the object back until the function returns, so text_ru, assigned after AddComponent,
    // is in place when the component reads it; the caller sees the swapped text without a step.
    engine::World::BuildScope scope(world);
    engine::SceneObject& o = world.CreateObject("title");
    engine::Text& text = o.AddComponent<engine::Text>();
    text.text = "Hello world";
    o.AddComponent<LocalizeText>().text_ru = ru;
    return text;
  }

  engine::World world;
};

TEST_F(Localization, TableAnswersInTheDevicesLanguageReadAtEachCall) {
  for (const char* code : {"en", "de", "zh_CN"}) {
    Speak(code);
    EXPECT_EQ(LanguageController::GetString("video_failed"), "Failed to load the video. Check internet connection")
        << code;
  }
  // A region suffix does not matter: ru_RU answers in Russian, while zh_CN above falls back to
  // English like de.
  Speak("ru_RU");
  EXPECT_EQ(LanguageController::GetString("video_failed"),
            "Не удалось загрузить видео. Проверьте соединение с интернетом");
  EXPECT_EQ(LanguageController::GetString("yes"), "Да");
  Speak("en");
  EXPECT_EQ(LanguageController::GetString("yes"), "Yes");
  EXPECT_EQ(LanguageController::GetString("app_name"), "App Name");
}

TEST_F(Localization, UnknownKeysComeBackUnchangedInEitherLanguage) {
  for (const char* code : {"en", "ru"}) {
    Speak(code);
    for (const char* key : {"Yes", "YES", "video_failed ", "", "Да"})
      EXPECT_EQ(LanguageController::GetString(key), key) << code;
  }
}

TEST_F(Localization, TheAppsRowsAnswerInBothLanguages) {
  struct Row {
    const char* key;
    const char* ru;
    const char* en;
  };
  for (const Row& row :
       {Row{"shop_bought", "Куплено!", "Bought!"}, Row{"rate_us_placeholder", "Ваш отзыв", "Your feedback"},
        Row{"ads_continue", "Продолжить игру за просмотр рекламы?", "Continue the game for viewing ads?"}}) {
    Speak("ru");
    EXPECT_EQ(LanguageController::GetString(row.key), row.ru);
    Speak("en");
    EXPECT_EQ(LanguageController::GetString(row.key), row.en);
  }
}

// A row the first table shadows would never be read, and a translation that lost a
// placeholder would drop a number in one language only.
TEST_F(Localization, TheAppsRowsAreReachableAndKeepTheirPlaceholdersInBothLanguages) {
  // Collects the placeholders as a multiset, so their order is free but a repeated one counts:
  // "{1} of {0}, {0}" gives {0} twice and {1} once.
  auto placeholders = [](const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
      found.insert(text.substr(at, text.find('}', at) - at + 1));
    return found;
  };
  std::set<std::string> keys;
  // Starts from the first table's keys, so the insert below fails for an app key that is already
  // there and also for one listed twice among the app's own rows.
  for (const auto& row : LanguageController::translations) keys.insert(row.code);
  for (const auto& row : LanguageController::appTranslations) {
    EXPECT_TRUE(keys.insert(row.code).second) << row.code << " is already a key";
    EXPECT_EQ(placeholders(row.val[0]), placeholders(row.val[1])) << row.code;
  }
}

TEST_F(Localization, TheFirstTableWinsAKeyInBoth) {
  // In a row the Russian text comes first and the English second. "a" is in both tables with
  // different texts, so the answer tells which table gave it; "b" is in the second and "c" in
  // neither.
  const std::vector<LanguageController::Trans> first = {{"a", {"первый", "first"}}};
  const std::vector<LanguageController::Trans> second = {{"b", {"би", "bee"}}, {"a", {"второй", "second"}}};
  Speak("en");
  EXPECT_EQ(LanguageController::Lookup("a", {first, second}), "first");
  EXPECT_EQ(LanguageController::Lookup("b", {first, second}), "bee");
  EXPECT_EQ(LanguageController::Lookup("c", {first, second}), "c");
  Speak("ru");
  EXPECT_EQ(LanguageController::Lookup("a", {first, second}), "первый");
}

TEST_F(Localization, FormatFillsThePlaceholdersOfTheLookedUpText) {
  Speak("en");
  EXPECT_EQ(LanguageController::Format("ads_short_of_coins", {"70", "50"}),
            "Not enough <b>70</b> coins.\nView ads and get <b>50</b> coins?");
  // The inserted "{1}" must not be scanned again, or the second argument would turn the result
  // into "Taps: x".
  EXPECT_EQ(LanguageController::Format("gallery_taps", {"{1}", "x"}), "Taps: {1}")
      << "an argument's braces are its own text";
  EXPECT_EQ(LanguageController::Format("yes", {"1"}), "Yes");
  // With one argument, {1} has nothing to take and stays as written; a surplus argument, as in the
  // call above, is dropped.
  EXPECT_EQ(LanguageController::Format("ads_short_of_coins", {"70"}),
            "Not enough <b>70</b> coins.\nView ads and get <b>{1}</b> coins?");
  EXPECT_EQ(LanguageController::Format("gallery_taps", {}), "Taps: {0}");
  Speak("ru");
  EXPECT_EQ(LanguageController::Format("gallery_taps", {"3"}), "Нажатий: 3");
  // Unknown keys come back as they are, their own placeholders filled like any text's.
  for (const char* key : {"no_such_key", "{", "}{0", "{x}", "{99999}", "{0"})
    EXPECT_EQ(LanguageController::Format(key, {}), key);
  EXPECT_EQ(LanguageController::Format("{0}+{0}", {"a"}), "a+a");
}

TEST_F(Localization, RussianDevicesGetTheLabelsRussianTextWithLineBreaks) {
  Speak("ru");
  EXPECT_EQ(Label("Привет[enter]мир").text, "Привет\nмир");
  EXPECT_EQ(Label("[enter]a[enter][enter]").text, "\na\n\n");
  EXPECT_EQ(Label("Без переноса [enter").text, "Без переноса [enter");
  EXPECT_EQ(Label("").text, "");
}

TEST_F(Localization, OtherDevicesKeepTheAuthoredTextAndTheLanguageIsReadOnceAtCreation) {
  // No Speak comes first, so this relies on a new world not starting in Russian.
  engine::Text& english = Label("Привет[enter]мир");
  EXPECT_EQ(english.text, "Hello world");
  Speak("ru");
  engine::Text& russian = Label("Привет");
  world.Step(0.016f);
  EXPECT_EQ(english.text, "Hello world") << "a label created before the change keeps its text";
  Speak("en");
  world.Step(0.016f);
  EXPECT_EQ(russian.text, "Привет");
}

TEST_F(Localization, AMissingLabelIsLoggedAndNothingElseHappens) {
  Speak("ru");
  engine::LogCapture log;
  // Made without a BuildScope or a step, so the warning has to come while the component is being
  // added.
  world.CreateObject("title").AddComponent<LocalizeText>().text_ru = "Привет";
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "На объекте <b>title</b> нет текстовой метки для перевода"));
}

}  // namespace
}  // namespace app
