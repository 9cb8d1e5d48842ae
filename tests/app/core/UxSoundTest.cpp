// The sound registry: reuse and copies, ids, stopping, the sound switch, destruction.
#include <gtest/gtest.h>

#include "app/core/UxSound.h"
#include "app/progress/UxPreferences.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/render/Resources.h"
#include "platform/engine/scene/World.h"

namespace app {
namespace {

// Plays named clips in a headless world and reads the outcome back from the registry of records
// that Play fills. A record ties an id to a scene object and its audio source, and it leaves the
// list once that object is destroyed and the world has stepped. The calls are static and work on
// the fixture's world, so stepping that world is what moves playback, fades and removals on.
struct SoundTest : ::testing::Test {
  engine::World world{engine::Platform{.assetRoots = {LIGHTER_GENERATED_DIR}}};
  // The ids come in list order, not sorted, so a comparison also shows where a new record was
  // inserted.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& r : UxSound::Clips()) ids.push_back(r->id);
    return ids;
  }
};

TEST_F(SoundTest, AUniqueSoundReusesItsOneRecordAndRestartsIt) {
  auto* first = UxSound::Play("click", false, true, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(first->obj->Name(), "click");
  EXPECT_TRUE(UxSound::IsPlaying("click"));
  world.Step(0.02f);
  EXPECT_GT(first->source->Time(), 0.0);
  EXPECT_EQ(UxSound::Play("click", false, true, true), first);
  EXPECT_DOUBLE_EQ(first->source->Time(), 0.0) << "restarted";
  EXPECT_EQ(UxSound::Clips().size(), 1u);
}

TEST_F(SoundTest, ANonUniqueSoundMakesACopyWhileTheFirstPlaysAndIdsFillTheFirstGap) {
  UxSound::Play("open", false, false, true);
  UxSound::Play("open", false, false, true);
  UxSound::Play("open", false, false, true);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
  // Destroying the middle object drops its record at the next step and leaves ids 0 and 2. The
  // next copy takes 1, the lowest unused id, but goes to the end of the list.
  UxSound::Clips()[1]->obj->Destroy();
  world.Step(0.01f);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2}));
  UxSound::Play("open", false, false, true);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 1}));
  UxSound::Clips()[0]->obj->Destroy();
  world.Step(0.01f);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 1}));
  world.RunFor(1.0f);  // all done playing: an idle copy is reused
  UxSound::Play("open", false, false, true);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 1}));
  // One of the two records is already playing again. The first pass reuses the idle one, and the
  // second finds both busy and makes a copy.
  for (int i = 0; i < 2; ++i) UxSound::Play("open", false, false, true);
  EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 0})) << "ids 1 and 2 present: the next is 0";
}

TEST_F(SoundTest, StopAllSoundsSparesTheTapSound) {
  // Names are case-sensitive: "back" and "Back" are separate sounds with a record each.
  for (const char* name : {"click", "back", "Back", "chirkash"}) UxSound::Play(name, false, true, true);
  UxSound::StopAllSounds();
  EXPECT_TRUE(UxSound::IsPlaying("click"));
  EXPECT_FALSE(UxSound::IsPlaying("back"));
  EXPECT_FALSE(UxSound::IsPlaying("Back"));
  EXPECT_FALSE(UxSound::IsPlaying("chirkash"));
  UxSound::Stop("nothing", true);  // no record: nothing happens
  EXPECT_EQ(UxSound::FindUxAudioSource("nothing"), nullptr);
}

TEST_F(SoundTest, TheSoundSwitchMutesFromTheFirstSampleAndUnmutesEveryNonMusicClip) {
  auto& prefs = UxPreferences::Inst();
  // The switch is off before the clip is first played, so the new source has to pick up the
  // current setting and not wait for a change.
  prefs.soundEnabled.SetValue(false);
  auto* r = UxSound::Play("open", false, true, true);
  EXPECT_TRUE(r->source->Mute()) << "muted before it is heard, not only from its first frame";
  world.Step(0.01f);
  EXPECT_TRUE(r->source->Mute());
  prefs.soundEnabled.SetValue(true);
  EXPECT_FALSE(r->source->Mute());
  prefs.musicEnabled.SetValue(false);
  EXPECT_FALSE(r->source->Mute()) << "no clip that Play makes is music";
}

TEST_F(SoundTest, ClipObjectsSurviveSceneLoadsAndDestroyAllSoundsRemovesThem) {
  world.RegisterScene("other", [](engine::World&) {});
  UxSound::Play("click", false, true, true);
  UxSound::Play("close", false, true, true);
  world.Step(0.01f);
  ASSERT_TRUE(world.LoadScene("other"));
  EXPECT_EQ(UxSound::Clips().size(), 2u);
  EXPECT_TRUE(UxSound::Clips()[0]->obj);
  // The reference is copied out because the list that holds it is emptied by the next call, and
  // the object's end can be seen only after a step.
  engine::Ref<engine::SceneObject> obj = UxSound::Clips()[0]->obj;
  UxSound::DestroyAllSounds();
  EXPECT_TRUE(UxSound::Clips().empty());
  world.Step(0.01f);
  EXPECT_FALSE(obj);
}

TEST_F(SoundTest, VolumeFadeRunsLinearlyOnTheFirstRecord) {
  auto* r = UxSound::Play("open", true, true, true);
  // The volume falls from 1 to 0 within one second, so half way it is near 0.5; the tolerance of
  // 0.02 equals two frames' change. The second run ends at 1.1 s, past the end of the fade.
  UxSound::VolumeFade("open", 1.f, 1.f, 0.f);
  world.RunFor(0.5f, 0.01f);
  EXPECT_NEAR(r->source->Volume(), 0.5f, 0.02f);
  world.RunFor(0.6f, 0.01f);
  EXPECT_FLOAT_EQ(r->source->Volume(), 0.f);
}

}  // namespace
}  // namespace app
