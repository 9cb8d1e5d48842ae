// The app's focus between the window and the holders that take it (a full-screen advert):
// the app has it only while the window has it and nobody holds it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/device/Focus.h"
#include "platform/engine/scene/World.h"

using namespace device;

namespace {

class FocusRecorder : public engine::Component {
 public:
  // Keeps every call in order, so a repeated notification shows up as an extra entry and not just
  // as the same final state.
  std::vector<bool> heard;

 protected:
  void OnFocusChanged(bool hasFocus) override { heard.push_back(hasFocus); }
};

struct AppFocusTest : ::testing::Test {
  engine::World world;
  // Both references are bound from the world, so it has to stay declared above them.
  FocusRecorder& recorder = world.CreateObject("recorder").AddComponent<FocusRecorder>();
  Focus& focus = Focus::Of(world);
};

TEST_F(AppFocusTest, TheAppRegainsTheFocusOnlyOnceTheWindowHasItAndEveryHolderLetGo) {
  // Held in an optional so that reset() can destroy it in mid-test: this hold ends by its
  // destructor, the dialog's by an explicit Release().
  std::optional<Focus::Hold> advert = focus.Take("advert");
  EXPECT_EQ(recorder.heard, std::vector<bool>{false});
  focus.SetWindowFocus(false);
  Focus::Hold dialog = focus.Take("dialog");
  EXPECT_EQ(focus.Holders(), (std::vector<std::string>{"advert", "dialog"}));
  advert.reset();
  focus.SetWindowFocus(true);
  EXPECT_FALSE(focus.HasFocus());
  // Losing the window, a second hold, one release and the window's return all leave the app
  // without focus, so no handler is called in between.
  EXPECT_EQ(recorder.heard, std::vector<bool>{false}) << "still held by the dialog";
  dialog.Release();
  EXPECT_TRUE(focus.HasFocus());
  EXPECT_TRUE(world.HasFocus());
  EXPECT_EQ(recorder.heard, (std::vector<bool>{false, true}));
}

TEST_F(AppFocusTest, AMovedHoldReleasesOnce) {
  Focus::Hold first = focus.Take("advert");
  Focus::Hold second = focus.Take("banner");
  Focus::Hold moved = std::move(first);
  EXPECT_FALSE(first.Holding());
  // The moved-from hold is empty, so releasing it must not free the advert, which now belongs to
  // the other object.
  first.Release();
  EXPECT_EQ(focus.Holders().size(), 2u);
  moved = std::move(second);  // lets go of the advert's hold
  EXPECT_EQ(focus.Holders(), std::vector<std::string>{"banner"});
  moved.Release();
  moved.Release();
  EXPECT_TRUE(focus.HasFocus());
  EXPECT_EQ(recorder.heard, (std::vector<bool>{false, true}));
}

// The hold is declared outside the block, so the world is destroyed first. From then on it reports
// that it holds nothing, and both Release() and its destructor must leave the dead world alone.
TEST(AppFocus, AHoldThatOutlivesItsWorldReleasesNothing) {
  Focus::Hold hold;
  {
    engine::World world;
    hold = Focus::Of(world).Take("advert");
    EXPECT_TRUE(hold.Holding());
  }
  EXPECT_FALSE(hold.Holding());
  hold.Release();
}

}  // namespace
