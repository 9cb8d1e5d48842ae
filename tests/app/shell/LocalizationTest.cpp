// The string table and the label swap on Russian and other devices.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/LanguageController.h"
#include "app/shell/LocalizeText.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"
#include "platform/engine/ui/Text.h"

namespace app {
namespace {

class Localization : public ::testing::Test {
 protected:
  void Speak(const char* code) { device::SystemLanguage::Of(world).Set(code); }

  // A label authored in English carrying its Russian text, joining the scene as a whole.
  engine::Text& Label(const std::string& ru) {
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

TEST_F(Localization, RussianDevicesGetTheLabelsRussianTextWithLineBreaks) {
  Speak("ru");
  EXPECT_EQ(Label("Привет[enter]мир").text, "Привет\nмир");
  EXPECT_EQ(Label("[enter]a[enter][enter]").text, "\na\n\n");
  EXPECT_EQ(Label("Без переноса [enter").text, "Без переноса [enter");
  EXPECT_EQ(Label("").text, "");
}

TEST_F(Localization, OtherDevicesKeepTheAuthoredTextAndTheLanguageIsReadOnceAtCreation) {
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
  world.CreateObject("title").AddComponent<LocalizeText>().text_ru = "Привет";
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "На объекте <b>title</b> нет текстовой метки для перевода"));
}

}  // namespace
}  // namespace app
