// The app switches: defaults and write-back on first use, normalisation of stored ints, the
// camera/light exclusion, and no write for an unchanged value.
#include <gtest/gtest.h>

#include "app/progress/UxPreferences.h"
#include "common/CountingStore.h"

namespace app {
namespace {

// Each test starts with an empty store and a new world. Stored values are read at the first Inst()
// call, so a test that needs some must write them before it.
struct PrefsTest : ::testing::Test {
  std::shared_ptr<CountingStore> counting = std::make_shared<CountingStore>();
  CountingStore* store = counting.get();
  engine::World world{engine::Platform{.store = counting}};
};

TEST_F(PrefsTest, AFreshInstallHasTheDefaultsAndWritesAllSevenKeysAtFirstUse) {
  auto& p = UxPreferences::Inst();
  EXPECT_TRUE(p.soundEnabled.Value());
  EXPECT_TRUE(p.musicEnabled.Value());
  EXPECT_TRUE(p.vibrationEnabled.Value());
  EXPECT_FALSE(p.cameraEnabled.Value());
  EXPECT_TRUE(p.lightEnabled.Value());
  EXPECT_FALSE(p.sleepEnabled.Value());
  EXPECT_FLOAT_EQ(p.speedMain.Value(), 1.f);
  for (const char* key : {"SoundEnabled", "MusicEnabled", "VibrationEnabled", "CameraEnabled", "LightEnabled",
                          "SleepEnabled", "SpeedMain"})
    EXPECT_TRUE(store->HasKey(key)) << key;
  EXPECT_EQ(store->GetInt("LightEnabled"), 1);
  EXPECT_EQ(store->GetInt("CameraEnabled"), 0);
  EXPECT_FLOAT_EQ(store->GetFloat("SpeedMain"), 1.f);
}

// Reading tests for above zero: 5 reads as on and is rewritten as 1, while -1 reads as off and is
// rewritten as 0.
TEST_F(PrefsTest, StoredIntsAreReadAsAboveZeroAndRewrittenAsOneOrZero) {
  // Seeding through the base class sets up the stored state without going through the counting
  // store's own SetInt.
  store->MemoryStore::SetInt("SoundEnabled", 5);
  store->MemoryStore::SetInt("MusicEnabled", -1);
  store->MemoryStore::SetInt("SleepEnabled", 0);
  auto& p = UxPreferences::Inst();
  EXPECT_TRUE(p.soundEnabled.Value());
  EXPECT_FALSE(p.musicEnabled.Value());
  EXPECT_FALSE(p.sleepEnabled.Value());
  EXPECT_EQ(store->GetInt("SoundEnabled"), 1);
  EXPECT_EQ(store->GetInt("MusicEnabled"), 0);
}

TEST_F(PrefsTest, CameraAndLightSwitchEachOtherOff) {
  auto& p = UxPreferences::Inst();
  // Switching one on must both change the other and save it, so the two stored values are checked
  // along with the live ones.
  p.cameraEnabled.SetValue(true);  // light was on
  EXPECT_FALSE(p.lightEnabled.Value());
  EXPECT_EQ(store->GetInt("CameraEnabled"), 1);
  EXPECT_EQ(store->GetInt("LightEnabled"), 0);

  p.lightEnabled.SetValue(true);  // camera was on
  EXPECT_FALSE(p.cameraEnabled.Value());
  EXPECT_EQ(store->GetInt("LightEnabled"), 1);
  EXPECT_EQ(store->GetInt("CameraEnabled"), 0);

  p.lightEnabled.SetValue(false);
  // Cleared while the light is already off, so the list holds only the writes of the on and off
  // that follow.
  store->keys.clear();
  p.lightEnabled.SetValue(true);
  p.lightEnabled.SetValue(false);  // camera off: both stay off, only the light key is written
  EXPECT_FALSE(p.cameraEnabled.Value());
  EXPECT_EQ(store->keys, (std::vector<std::string>{"LightEnabled", "LightEnabled"}));
}

// The store can hold a pair that the switches never allow together. Loading settles it in favour
// of the light and writes the camera's 0 back, so the next start reads a consistent pair.
TEST_F(PrefsTest, BothStoredOnLoadsWithTheLightOn) {
  store->MemoryStore::SetInt("CameraEnabled", 1);
  store->MemoryStore::SetInt("LightEnabled", 1);
  auto& p = UxPreferences::Inst();
  EXPECT_TRUE(p.lightEnabled.Value());
  EXPECT_FALSE(p.cameraEnabled.Value());
  EXPECT_EQ(store->GetInt("CameraEnabled"), 0);
  EXPECT_EQ(store->GetInt("LightEnabled"), 1);
}

TEST_F(PrefsTest, SettingAnEqualValueWritesNothingAndNotifiesNobody) {
  auto& p = UxPreferences::Inst();
  int heard = 0;
  // Subscribing calls the listener at once with the current value, which accounts for the single
  // call counted at the end.
  auto sub = p.soundEnabled.Subscribe([&](bool) { ++heard; });
  // Taken after the first use has written its defaults, so only writes caused by the equal value
  // would show.
  const int writes = store->writes;
  p.soundEnabled.SetValue(true);
  EXPECT_EQ(store->writes, writes);
  EXPECT_EQ(heard, 1) << "only the value at subscription";
}

}  // namespace
}  // namespace app
