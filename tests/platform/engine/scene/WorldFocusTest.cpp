// The app's focus delivered to components: live ones only, in creation order, on a real
// change; a throwing one is logged, and a scene loaded during delivery is safe.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/scene/World.h"

using namespace engine;

namespace {

// Listeners append what they hear to a vector reached through a global pointer, since AddComponent
// is called without arguments and cannot hand them one. The fixture aims the pointer at its own
// vector for the length of one test. Each test changes the focus, then drains the vector with Take
// and compares names and order.
std::vector<std::string>* gHeard = nullptr;

class FocusListener : public Component {
 public:
  bool throws = false;
  std::string loadsScene;

 protected:
  void OnFocusChanged(bool hasFocus) override {
    // Recorded before the load or the throw, so a component that fails or replaces the scene still
    // counts as having heard.
    gHeard->push_back(Name() + (hasFocus ? ".gained" : ".lost"));
    if (!loadsScene.empty()) GetWorld().LoadScene(loadsScene);
    if (throws) throw std::runtime_error("boom");
  }
};

class FocusTest : public ::testing::Test {
 protected:
  FocusTest() { gHeard = &heard; }
  ~FocusTest() override { gHeard = nullptr; }
  FocusListener& Listener(const std::string& name) { return world.CreateObject(name).AddComponent<FocusListener>(); }
  // Empties the vector while reading it, so each expectation sees just the events since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  World world;
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(FocusTest, LiveComponentsHearARealChangeInCreationOrder) {
  Listener("a");
  Listener("inactive").Owner().SetActive(false);
  Listener("disabled").SetEnabled(false);
  Listener("b");
  EXPECT_TRUE(world.HasFocus());

  world.SetFocus(true);
  EXPECT_EQ(Take(), Heard{}) << "the app starts with the focus";
  world.SetFocus(false);
  world.SetFocus(false);
  EXPECT_EQ(Take(), (Heard{"a.lost", "b.lost"}));
  EXPECT_FALSE(world.HasFocus());
  world.SetFocus(true);
  EXPECT_EQ(Take(), (Heard{"a.gained", "b.gained"}));
}

TEST_F(FocusTest, AThrowingComponentIsLoggedAndTheOthersStillHear) {
  Listener("a").throws = true;
  Listener("b");
  LogCapture log;
  world.SetFocus(false);
  EXPECT_EQ(Take(), (Heard{"a.lost", "b.lost"}));
  EXPECT_TRUE(log.Has(LogLevel::Error, "OnFocusChanged on a failed: boom"));
}

TEST_F(FocusTest, ASceneLoadedDuringDeliverySkipsTheDestroyedAndTheNewHearTheNextChange) {
  world.RegisterScene("next", [this](World&) { Listener("fresh"); });
  FocusListener& loader = Listener("loader");
  loader.loadsScene = "next";
  // Persistent, so the loader outlives the scene load it starts; "gone" does not, and drops out of
  // the same delivery. "fresh" is created during it and first hears the next change.
  world.MakePersistent(loader.Owner());
  Listener("gone");
  world.SetFocus(false);
  EXPECT_EQ(Take(), Heard{"loader.lost"});
  loader.loadsScene.clear();
  world.SetFocus(true);
  EXPECT_EQ(Take(), (Heard{"loader.gained", "fresh.gained"}));
}

}  // namespace
