// The chooser screen: the thumbnails' tint and pictures and the lighter follow the selected
// skin, "choose_skin" clicks select (also while the chooser is hidden), the three toggles and
// the preferences stay in step, reactivation adds no subscriptions, and missing parts are
// logged without stopping the rest.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/lighter/GameMode.h"
#include "app/progress/UxPreferences.h"
#include "app/shell/ChooseScreen.h"
#include "app/ui/UxButton.h"
#include "app/ui/UxItem.h"
#include "app/ui/UxToogle.h"
#include "common/UiAppFixture.h"
#include "platform/engine/core/Log.h"

namespace app {
namespace {

using engine::Color;
using engine::Image;
using engine::Vec2;
using ChooseSprite = std::shared_ptr<const engine::Sprite>;

// Differs from white, the colour of a cell that is not selected, so Tinted can tell the two apart.
constexpr Color kChooseSelect{1.f, 0.6f, 0.2f, 1.f};
constexpr int kChooseSkins = 4;

// Puts together by hand just what the chooser works with: the lighter controller, the skin cells,
// the toggles and a button to click. Tests act through clicks and presses, then read the result
// from the images, the preferences and the store.
class ChooseScreenTest : public test::UiAppFixture {
 protected:
  // One cell per skin: objects 0 and 3 the frame and its mark, 1 the lid, 2 the body.
  struct Cell {
    // Same order as the item's `objs`. All four stay null for a cell that was left out.
    std::array<Image*, 4> images{};
  };

  GameMode* mode = nullptr;
  Image* up = nullptr;
  Image* down = nullptr;
  // The pictures the tests expect. The sprites are empty, so they are told apart by pointer and
  // never by content.
  std::vector<ChooseSprite> lids, bodies;
  std::vector<Cell> cells;
  // sound, sleep, vibration, then the lighter's extras: blow, wave, touch, burnTime
  std::array<UxToogle*, 7> toggles{};
  ChooseScreen* chooser = nullptr;
  UxButton* skinButton = nullptr;

  // Builds the lighter, the cells (all but `skipCell`) and the toggles (all but `skipToggle`),
  // then the chooser with skin `selected`, active.
  void Build(int selected, int skipCell = -1, const char* skipToggle = nullptr) {
    // Stays open to the end of Build, so that names, images and colours are all filled in before
    // the scope closes.
    engine::World::BuildScope scope(world);
    mode = &world.CreateObject("gameMode").AddComponent<GameMode>();
    up = &AddImage("lighterUp", {540, 700}, {480, 240});
    down = &AddImage("lighterDown", {540, 1060}, {480, 480});
    mode->lighterUpImage = up;
    mode->lighterDownImage = down;
    for (int i = 0; i < kChooseSkins; ++i) {
      lids.push_back(std::make_shared<engine::Sprite>());
      bodies.push_back(std::make_shared<engine::Sprite>());
    }
    // The controller gets copies of the lists, so a test can empty one of its entries and still
    // find the original in `lids` or `bodies`.
    mode->listLighterUpSprite = lids;
    mode->listLighterDownSprite = bodies;
    // Chosen before the chooser exists, so the chooser has to read the current value when it is
    // activated and cannot rely on hearing of a change.
    mode->chooseLighterSkin.SetValue(selected);

    cells.resize(kChooseSkins);
    for (int i = 0; i < kChooseSkins; ++i) {
      if (i == skipCell) continue;
      engine::SceneObject& cell = AddRect("cell", {200.f + 220.f * static_cast<float>(i), 300}, {200, 300});
      auto& item = cell.AddComponent<UxItem>();
      // The chooser finds a cell by this name together with the skin's number, so both have to be
      // set.
      item.idName = "choose";
      item.num = i;
      for (std::size_t o = 0; o < 4; ++o) {
        cells[static_cast<std::size_t>(i)].images[o] = &AddImage("part", {0, 0}, {100, 100}, &cell);
        item.objs.push_back(&cells[static_cast<std::size_t>(i)].images[o]->Owner());
      }
    }
    const char* names[] = {"sound", "sleep", "vibration", "blow", "wave", "touch", "burnTime"};
    for (std::size_t t = 0; t < toggles.size(); ++t) {
      // Compared as string views, because comparing the two char pointers would compare addresses
      // and not the text. A toggle that is skipped stays null in `toggles`.
      if (skipToggle && std::string_view(skipToggle) == names[t]) continue;
      Image& area = AddImage(names[t], ToggleAt(t), {300, 140});
      toggles[t] = &area.Owner().AddComponent<UxToogle>();
      toggles[t]->nameToggle = names[t];
      toggles[t]->mainImage = &area;
    }
    skinButton = &world.CreateObject("skinButton").AddComponent<UxButton>();
    skinButton->nameObject = "choose_skin";
    // Made last, when the lighter, the cells and the toggles it looks for are all there.
    chooser = &world.CreateObject("chooser").AddComponent<ChooseScreen>();
    chooser->selectColor = kChooseSelect;
  }

  // Three toggles to a row: t = 4 falls in column 1 of row 1, at (540, 1400). The steps of 340 and
  // 200 exceed the areas' 300 by 140, so a press hits one toggle only.
  static Vec2 ToggleAt(std::size_t t) {
    return {200.f + 340.f * static_cast<float>(t % 3), 1200.f + 200.f * static_cast<float>(t / 3)};
  }

  // Sends the click straight into the shared click stream, with no pointer involved. The button
  // therefore needs no place on screen, and one button serves for each skin by changing its id.
  void ClickSkin(int id) {
    skinButton->id = id;
    UxButton::onClick().OnNext(skinButton);
  }
  void SetChooserActive(bool on) { chooser->Owner().SetActive(on); }

  // The index of each cell whose frame and mark carry the selection tint; fails on a cell
  // whose two disagree or carry any colour but the two.
  std::vector<int> Tinted() const {
    // Indices come out in ascending order and cells that were left out are passed over, so
    // comparing with {2} says that cell 2 is tinted and no other is.
    std::vector<int> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i].images[0]) continue;
      const Color frame = cells[i].images[0]->color, mark = cells[i].images[3]->color;
      EXPECT_EQ(frame, mark) << "cell " << i;
      EXPECT_TRUE(frame == kChooseSelect || frame == Color::White()) << "cell " << i;
      if (frame == kChooseSelect) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  // Both halves must show the same skin. The number has to be one of the four skins, as it is not
  // checked.
  bool LighterShows(int skin) const {
    return up->sprite == lids[static_cast<std::size_t>(skin)] && down->sprite == bodies[static_cast<std::size_t>(skin)];
  }
};

TEST_F(ChooseScreenTest, ActivationMarksTheSelectedSkinAndPutsItOnTheLighter) {
  Build(2);
  EXPECT_EQ(Tinted(), std::vector<int>{2});
  EXPECT_TRUE(LighterShows(2));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].images[1]->sprite, lids[i]) << "cell " << i;
    EXPECT_EQ(cells[i].images[2]->sprite, bodies[i]) << "cell " << i;
    // The frame was given no picture, so one found here would mean that the chooser had put a lid
    // or a body on the wrong part.
    EXPECT_EQ(cells[i].images[0]->sprite, nullptr) << "the frame keeps its own picture";
  }
}

TEST_F(ChooseScreenTest, ASkinClickSelectsAtOnceAndOneWhileHiddenShowsAtTheNextActivation) {
  Build(2);
  ClickSkin(1);
  EXPECT_EQ(mode->chooseLighterSkin.Value(), 1);
  EXPECT_EQ(Tinted(), std::vector<int>{1});
  EXPECT_TRUE(LighterShows(1));

  SetChooserActive(false);
  ClickSkin(3);
  EXPECT_EQ(mode->chooseLighterSkin.Value(), 3) << "the click still selects while the chooser is hidden";
  EXPECT_EQ(Tinted(), std::vector<int>{1}) << "nothing is redrawn while hidden";
  SetChooserActive(true);
  EXPECT_EQ(Tinted(), std::vector<int>{3});
  EXPECT_TRUE(LighterShows(3));

  // Other buttons' clicks select nothing.
  auto& other = world.CreateObject("other").AddComponent<UxButton>();
  // Begins like the real name, so matching only the start of it would take this click for a
  // skin's. Its id 0 differs from the selected 3, so a wrong match would show.
  other.nameObject = "choose_skin_x";
  other.id = 0;
  UxButton::onClick().OnNext(&other);
  EXPECT_EQ(mode->chooseLighterSkin.Value(), 3);
}

TEST_F(ChooseScreenTest, TogglesWriteThePreferencesAndShowChangesMadeWhileHidden) {
  UxPreferences& prefs = UxPreferences::Of(world);
  // Set before the toggles and the chooser are built, so that the toggle can only have its value
  // from the preference.
  prefs.sleepEnabled.SetValue(true);
  Build(0);
  EXPECT_TRUE(toggles[0]->isOn.Value());
  EXPECT_TRUE(toggles[1]->isOn.Value()) << "the toggle starts from the preference";
  EXPECT_TRUE(toggles[2]->isOn.Value());

  // The press alone flips the toggle; the release ends the gesture so that the next press starts
  // afresh.
  Press(ToggleAt(0));
  Release(ToggleAt(0));
  EXPECT_FALSE(prefs.soundEnabled.Value());
  EXPECT_EQ(world.Store().GetInt("SoundEnabled", -1), 0) << "saved";

  SetChooserActive(false);
  prefs.vibrationEnabled.SetValue(false);  // elsewhere, while the chooser is hidden
  // Toggle and preference now disagree, off against on, so the reopening below shows which of the
  // two wins.
  toggles[1]->isOn.SetValue(false);        // a hidden chooser does not listen to its toggles
  EXPECT_TRUE(prefs.sleepEnabled.Value());
  SetChooserActive(true);
  EXPECT_FALSE(toggles[0]->isOn.Value()) << "reopened, the sound toggle is still off";
  EXPECT_TRUE(toggles[1]->isOn.Value()) << "the preference leads";
  EXPECT_FALSE(toggles[2]->isOn.Value());

  // Listening has to have resumed after the reopening, because this press must reach the
  // preference again.
  Press(ToggleAt(2));
  EXPECT_TRUE(prefs.vibrationEnabled.Value());
  EXPECT_EQ(world.Store().GetInt("VibrationEnabled", -1), 1);
}

TEST_F(ChooseScreenTest, TheLighterExtrasSwitchesStartAtTheirDefaultsAndEachStoresItsOwnPreference) {
  struct Extra {
    std::size_t toggle;
    const char* key;
    bool byDefault;
  };
  // The microphone asks a permission, so blowing it out starts off.
  const Extra extras[] = {
      {3, "BlowEnabled", false}, {4, "WaveEnabled", true}, {5, "TouchEnabled", true}, {6, "BurnTimeEnabled", true}};
  Build(0);
  for (const Extra& e : extras) EXPECT_EQ(toggles[e.toggle]->isOn.Value(), e.byDefault) << e.key;
  for (const Extra& e : extras) {
    Press(ToggleAt(e.toggle));
    Release(ToggleAt(e.toggle));
    // Switches up to the one just pressed must be flipped, the later ones still at their default.
    // After "wave", blow is flipped from off to 1, wave from on to 0, and touch still reads 1. As
    // a missing key would read -1, the defaults have to be in the store before their switch is
    // ever pressed.
    for (const Extra& other : extras)
      EXPECT_EQ(world.Store().GetInt(other.key, -1), (other.toggle <= e.toggle) != other.byDefault ? 1 : 0)
          << "after " << e.key << ": " << other.key;
  }
  UxPreferences& prefs = UxPreferences::Of(world);
  EXPECT_TRUE(prefs.blowEnabled.Value());
  EXPECT_FALSE(prefs.waveEnabled.Value() || prefs.touchEnabled.Value() || prefs.burnTimeEnabled.Value());
}

TEST_F(ChooseScreenTest, ReactivationAddsNoSubscriptionsAndDestructionEndsTheClickOne) {
  Build(1);
  const std::size_t clicks = UxButton::onClick().SubscriberCount();  // the lighter controller's too
  const std::size_t selection = mode->chooseLighterSkin.SubscriberCount();
  const std::size_t sound = toggles[0]->isOn.SubscriberCount();
  // Three rounds, so that a subscription left behind at each activation would add up to three.
  for (int i = 0; i < 3; ++i) {
    SetChooserActive(false);
    SetChooserActive(true);
  }
  EXPECT_EQ(UxButton::onClick().SubscriberCount(), clicks);
  EXPECT_EQ(mode->chooseLighterSkin.SubscriberCount(), selection);
  EXPECT_EQ(toggles[0]->isOn.SubscriberCount(), sound);

  chooser->Owner().Destroy();
  // The count is taken after a frame has run, when the destruction has taken effect.
  world.Step(0.01f);
  // Exactly one fewer: the chooser's own subscription is gone and the lighter controller's
  // remains. The click below changes nothing, which shows that it is the chooser that turns clicks
  // into a selection.
  EXPECT_EQ(UxButton::onClick().SubscriberCount(), clicks - 1);
  ClickSkin(2);
  EXPECT_EQ(mode->chooseLighterSkin.Value(), 1) << "a destroyed chooser selects nothing";
}

TEST_F(ChooseScreenTest, ThumbnailsPreferTheirOwnPicturesAndKeepThemForASkinNotLoadedYet) {
  Build(0);
  const auto ownLid = std::make_shared<engine::Sprite>(), ownBody = std::make_shared<engine::Sprite>();
  const auto placeholder = std::make_shared<engine::Sprite>();
  chooser->thumbnailUp = {nullptr, ownLid};  // shorter than the skins: the rest fall back
  chooser->thumbnailDown = {nullptr, ownBody};
  // Skin 3 is not decoded yet: its thumbnail keeps what the scene gave it until it is fetched.
  mode->listLighterUpSprite[3] = nullptr;
  mode->listLighterDownSprite[3] = nullptr;
  cells[3].images[1]->sprite = placeholder;
  cells[3].images[2]->sprite = placeholder;
  const auto fetchedLid = std::make_shared<engine::Sprite>(), fetchedBody = std::make_shared<engine::Sprite>();
  // Set only after Build, so the first activation could not have used it. It returns the same pair
  // for any skin, and only skin 3 lacks pictures.
  mode->loadSkin = [&](int) { return std::pair<ChooseSprite, ChooseSprite>{fetchedLid, fetchedBody}; };

  // The chooser has already drawn itself in Build, so it has to be told to draw again with the
  // changed lists. Cell 3 keeping its placeholder shows that drawing the thumbnails does not fetch
  // a skin that is not selected.
  chooser->ShowChoose();
  EXPECT_EQ(cells[1].images[1]->sprite, ownLid);
  EXPECT_EQ(cells[1].images[2]->sprite, ownBody);
  EXPECT_EQ(cells[2].images[1]->sprite, lids[2]);
  EXPECT_EQ(cells[3].images[1]->sprite, placeholder);
  EXPECT_EQ(cells[3].images[2]->sprite, placeholder);

  ClickSkin(3);
  EXPECT_EQ(up->sprite, fetchedLid) << "the chosen skin is fetched and shown at once";
  EXPECT_EQ(down->sprite, fetchedBody);
  EXPECT_EQ(Tinted(), std::vector<int>{3});
}

TEST_F(ChooseScreenTest, MissingPartsAreLoggedAndTheRestStillWorks) {
  // Opened before Build, because the missing cell and toggle are reported while the chooser is
  // being activated there.
  engine::LogCapture log;
  Build(2, /*skipCell=*/1, /*skipToggle=*/"sleep");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Элемент <b>chooseс id=1</b> не существует"));
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Переключателя с именем <b>sleep>/b> не существует"));
  EXPECT_EQ(Tinted(), std::vector<int>{2});
  EXPECT_TRUE(LighterShows(2));
  Press(ToggleAt(0));
  EXPECT_FALSE(UxPreferences::Of(world).soundEnabled.Value()) << "the other toggles still work";

  // Drops the messages from Build, so that the next check can only be met by one from the click.
  log.Clear();
  // There are four skins, so 9 has neither a cell nor pictures. The old cell loses its tint all
  // the same, and no other gains it.
  ClickSkin(9);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Скина с номером <b>9</b> не существует"));
  EXPECT_TRUE(Tinted().empty());
  EXPECT_TRUE(LighterShows(2)) << "the lighter keeps the skin it shows";
}

TEST(ChooseScreenAlone, WithoutALighterControllerItLogsAndChangesNothing) {
  engine::World world;
  engine::LogCapture log;
  auto& chooser = world.CreateObject("chooser").AddComponent<ChooseScreen>();
  // Runs a frame first, so that the chooser has to come through its activation without a
  // controller as well as through the direct call.
  world.Step(0.01f);
  chooser.ShowChoose();
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Контроллера зажигалки <b>GameMode</b> нет в сцене"));
}

}  // namespace
}  // namespace app
