// The scene dump and the inspector overlay over a small headless tree: exact JSON, names
// without namespaces, rectangles from rect corners and from drawn bounds, the picked object.
#include <gtest/gtest.h>

#include <fstream>

#include "common/TempDir.h"
#include "common/UiFixture.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/HeadlessAudioDevice.h"
#include "platform/engine/core/Inspector.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/diag/InspectorOverlay.h"
#include "platform/engine/diag/SceneDump.h"
#include "platform/engine/render/ParticleEmitter.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"

namespace engine::test {
namespace {

// Draws a 10x20 quad at canvas point (100, 200), y down, with no rect of its own.
class Marker : public Graphic {
 public:
  // The corners run clockwise from the top left, as seen with y down. Passing the owner as the
  // quad's source ties the drawn shape to its object, which is how the dump gives the marker x
  // 100, y 200, w 10, h 20 although it has no RectTransform.
  void Draw(DrawList& list, const DrawContext&) const override {
    const Vec2 c[4] = {{100, 200}, {110, 200}, {110, 220}, {100, 220}};
    list.AddQuad(c, color, {0, 0}, {1, 1}, nullptr, BlendMode::Alpha, &Owner());
  }
};

// Builds the tree the tests below share: the canvas holds the panel, the panel holds icon and
// label, and the marker stands beside the canvas at the top of the scene. Top-level order matters,
// because tests index into it: canvas is 0, marker 1, and an object a test adds itself is 2.
class SceneDumpTest : public UiFixture {
 protected:
  SceneDumpTest() {
    // Positions here are centres with y up, while the expected rects are top-left corners with y
    // down on a 1080x1920 canvas. For the panel, x is 540 - 400 / 2 = 340 and y is 1920 - 1720 -
    // 200 / 2 = 100.
    SceneObject& panel = AddRect("panel", {540, 1720}, {400, 200});
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& icon = AddImage("icon", {440, 1720}, {100, 100}, &panel);
    // The name given to the sprite, not any pixel data, is what the dump and the overlay show for
    // it.
    icon.sprite = Sprite::FromTexture(Texture::Solid(2, 2, Color::White()), "dot");
    icon.color = Color{1, 0.5f, 0.25f, 1};
    icon.fillAmount = 0.75f;
    icon.Owner().AddComponent<ButtonWidget>();
    SceneObject& label = AddRect("label", {640, 1720}, {150, 50}, &panel);
    label.AddComponent<Text>().text = "<b>Hi</b>";
    // An inactive object must still appear in the dump with its rect and components, yet be passed
    // over by the picker and the overlay, so one label serves both checks.
    label.SetActive(false);
    world.CreateObject("marker").AddComponent<Marker>();
    // This one step accounts for the time of 0.016 and the frame count of 1 in the dump; the clock
    // test adds its own steps on top of them.
    world.Step(0.016f);
  }
};

// Pins the complete output, so a new field on one of these components, or a new object in the
// fixture, has to be added to the literal too. The order of keys within an object is free, but the
// order of scenes, objects, components and children is compared.
TEST_F(SceneDumpTest, DumpsTheTreeWithRectsTypesAndDescribedState) {
  // The draw list is needed beside the world because the marker's rect can be worked out only from
  // what it drew.
  const DrawList drawn = Draw();
  const nlohmann::json expected = nlohmann::json::parse(R"({
    "canvas": {"w": 1080.0, "h": 1920.0},
    "timeScale": 1.0, "time": 0.016, "realtime": 0.016, "frameCount": 1,
    "scenes": [{"name": "main", "persistent": false, "objects": [
      {"name": "canvas", "activeSelf": true, "activeInHierarchy": true,
       "rect": {"x": 0.0, "y": 0.0, "w": 1080.0, "h": 1920.0},
       "components": [{"type": "Canvas", "enabled": true, "state": {}}],
       "children": [
        {"name": "panel", "activeSelf": true, "activeInHierarchy": true,
         "rect": {"x": 340.0, "y": 100.0, "w": 400.0, "h": 200.0},
         "components": [
           {"type": "RectTransform", "enabled": true,
            "state": {"screenRect": {"x": 340.0, "y": 100.0, "w": 400.0, "h": 200.0}}},
           {"type": "CanvasGroup", "enabled": true,
            "state": {"alpha": 0.5, "interactable": true, "blocksRaycasts": true}}],
         "children": [
          {"name": "icon", "activeSelf": true, "activeInHierarchy": true,
           "rect": {"x": 390.0, "y": 150.0, "w": 100.0, "h": 100.0},
           "components": [
             {"type": "RectTransform", "enabled": true,
              "state": {"screenRect": {"x": 390.0, "y": 150.0, "w": 100.0, "h": 100.0}}},
             {"type": "Image", "enabled": true,
              "state": {"sprite": "dot", "color": [1.0, 0.5, 0.25, 1.0], "fillAmount": 0.75,
                        "raycastTarget": true}},
             {"type": "ButtonWidget", "enabled": true, "state": {"interactable": true, "state": "Normal"}}],
           "children": []},
          {"name": "label", "activeSelf": false, "activeInHierarchy": false,
           "rect": {"x": 565.0, "y": 175.0, "w": 150.0, "h": 50.0},
           "components": [
             {"type": "RectTransform", "enabled": true,
              "state": {"screenRect": {"x": 565.0, "y": 175.0, "w": 150.0, "h": 50.0}}},
             {"type": "Text", "enabled": true, "state": {"text": "<b>Hi</b>"}}],
           "children": []}]}]},
      {"name": "marker", "activeSelf": true, "activeInHierarchy": true,
       "rect": {"x": 100.0, "y": 200.0, "w": 10.0, "h": 20.0},
       "components": [{"type": "Marker", "enabled": true, "state": {}}],
       "children": []}]}]})");
  // Numbers are compared exactly, and 0.016f widened to double is not 0.016, so this also holds
  // the dump to writing rounded decimals. The indented dump is produced only when the comparison
  // fails.
  EXPECT_EQ(DumpScene(world, drawn), expected) << DumpScene(world, drawn).dump(2);
}

TEST_F(SceneDumpTest, CarriesTheWorldsClockSoItsInvariantsCanBeCheckedFromOutside) {
  world.GetClock().timeScale = 0.5f;
  // Each quarter second counts half at this scale, so time goes from 0.016 to 0.016 + 4 * 0.125 =
  // 0.516 while realtime goes to 1.016.
  for (int i = 0; i < 4; ++i) world.Step(0.25f);
  world.GetClock().timeScale = 0;
  // At scale 0 the step adds nothing to time but still adds 0.25 to realtime, giving 1.266, and
  // one to the frame count, giving 1 + 4 + 1 = 6.
  world.Step(0.25f);
  const nlohmann::json dump = DumpScene(world, Draw());
  EXPECT_EQ(dump["timeScale"], 0.0);
  EXPECT_EQ(dump["time"], 0.516) << "0.016, then half of four quarters; nothing at scale 0";
  EXPECT_EQ(dump["realtime"], 1.266);
  EXPECT_EQ(dump["frameCount"], 6);
}

// The rect key has to be left out altogether, so a reader can tell an object with no known place
// from one of zero size at the origin.
TEST_F(SceneDumpTest, AnObjectThatDrewNothingHasNoRect) {
  world.FindFirst<Marker>()->SetEnabled(false);
  const nlohmann::json dump = DumpScene(world, Draw());
  const nlohmann::json& marker = dump["scenes"][0]["objects"][1];
  EXPECT_EQ(marker["name"], "marker");
  EXPECT_FALSE(marker.contains("rect"));
  // A disabled component stays in the list with its flag, so it is not mistaken for a removed one.
  EXPECT_EQ(marker["components"][0]["enabled"], false);
}

TEST_F(SceneDumpTest, WritesTheFileAndLogsWhenItCannot) {
  TempDir dir("scene-dump");
  // The test never makes the folder "sub", so the writer has to create missing parent folders
  // itself.
  const auto file = dir.Path() / "sub" / "scene.json";
  ASSERT_TRUE(WriteSceneDump(world, Draw(), file));
  std::ifstream in(file);
  // Comparing with a fresh dump works because the world is not stepped in between; a step would
  // move its clock and frame count.
  EXPECT_EQ(nlohmann::json::parse(in), DumpScene(world, Draw()));

  LogCapture log;
  EXPECT_FALSE(WriteSceneDump(world, Draw(), dir.Path()));  // a folder, not a file
  EXPECT_TRUE(log.Has(LogLevel::Error, "dump: cannot write " + dir.Path().string()));
}

TEST_F(SceneDumpTest, OverlayPicksTheTopmostObjectAndListsItsState) {
  const DrawList drawn = Draw();
  // Pointer positions are y up; the icon's centre is at (440, 1720) there, (440, 200) on screen.
  EXPECT_EQ(InspectedObjectAt(world, drawn, {440, 200})->Name(), "icon");
  // This point is inside the label's rect, x 565 to 715 and y 175 to 225, so the panel can be the
  // answer only if inactive objects are skipped.
  EXPECT_EQ(InspectedObjectAt(world, drawn, {600, 200})->Name(), "panel");  // the label is inactive
  EXPECT_EQ(InspectedObjectAt(world, drawn, {105, 210})->Name(), "marker");
  // Outside both panel and marker, the canvas remains, as its rect spans the whole screen.
  EXPECT_EQ(InspectedObjectAt(world, drawn, {20, 900})->Name(), "canvas");

  // The overlay appends to the list it is given. Working on a copy keeps the sizes of the
  // untouched list as the marks where the overlay's own texts and items begin.
  DrawList list = drawn;
  DrawInspectorOverlay(world, list, {440, 1720});
  std::vector<std::string> lines;
  for (std::size_t i = drawn.texts.size(); i < list.texts.size(); ++i) {
    std::string line;
    // One line of text may be split into differently styled runs, so they are joined before
    // comparing.
    for (const TextRun& run : list.texts[i].runs) line += run.text;
    lines.push_back(line);
  }
  // One name per placed object, then the panel about the icon.
  const std::vector<std::string> want = {"canvas",
                                         "panel",
                                         "icon",
                                         "marker",
                                         "icon  [x 390 y 150 w 100 h 100]",
                                         "RectTransform",
                                         "    screenRect: [x 390 y 150 w 100 h 100]",
                                         "Image",
                                         "    sprite: \"dot\"",
                                         "    color: #ff8040ff",
                                         "    fillAmount: 0.75",
                                         "    raycastTarget: true",
                                         "ButtonWidget",
                                         "    interactable: true",
                                         "    state: \"Normal\""};
  // The colour line shows the rounding to bytes: 0.5 * 255 = 127.5 becomes 80 in hex and 0.25 *
  // 255 = 63.75 becomes 40. The inactive label gets no name.
  EXPECT_EQ(lines, want);
  // A null source keeps the overlay's own quads from being taken for something a scene object
  // drew.
  for (std::size_t i = drawn.items.size(); i < list.items.size(); ++i) EXPECT_EQ(list.items[i].source, nullptr);
}

// The child fills its parent exactly, so no pointer position could reach the icon alone. The
// overlay must therefore describe the picked child first and then the parent beneath it, but not
// go on up to the panel.
TEST_F(SceneDumpTest, OverlayListsTheParentACoveringChildHides) {
  SceneObject& icon = world.FindFirst<Image>()->Owner();
  SceneObject& cover = world.CreateObject("cover", &icon);
  cover.AddComponent<RectTransform>().Stretch();
  DrawList list = Draw();
  // Texts before this index belong to the scene, and those after it to the overlay.
  const std::size_t before = list.texts.size();
  DrawInspectorOverlay(world, list, {440, 1720});
  std::vector<std::string> heads;
  for (std::size_t i = before; i < list.texts.size(); ++i)
    if (list.texts[i].runs.size() == 2) heads.push_back(list.texts[i].runs[0].text);  // an object's first line
  EXPECT_EQ(heads, (std::vector<std::string>{"cover", "icon"}));
}

TEST_F(SceneDumpTest, EmittersAndAudioSourcesDescribeWhatTheyAreDoing) {
  SceneObject& o = world.CreateObject("fx");
  auto& sparks = o.AddComponent<ParticleEmitter>();
  // At 100 a second, the single step of 0.1 seconds below yields the 10 living particles expected
  // in the dump.
  sparks.rateOverTime = 100;
  auto& sound = o.AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "chirkash";
  // The clip has to outlast the 0.1 second step, or the source might no longer report that it is
  // playing.
  clip->samples = std::vector<std::int16_t>(static_cast<std::size_t>(clip->sampleRate));  // a second
  sound.SetClip(clip);
  sound.SetVolume(0.5f);
  // Muting must not disturb the other state: the dump still shows the source as playing, with its
  // volume at 0.5.
  sound.SetMute(true);
  sparks.Play();
  sound.Play();
  world.Step(0.1f);
  const nlohmann::json dump = DumpScene(world, Draw());
  // Index 2 is this object, created after the canvas and the marker; its components keep the order
  // in which they were added.
  const nlohmann::json& fx = dump["scenes"][0]["objects"][2]["components"];
  EXPECT_EQ(fx[0]["state"], (nlohmann::json{{"emitting", true}, {"alive", 10}, {"rateOverTime", 100.0}}));
  EXPECT_EQ(fx[1]["type"], "AudioSource");
  EXPECT_EQ(fx[1]["state"], (nlohmann::json{{"clip", "chirkash"}, {"playing", true}, {"mute", true}, {"volume", 0.5}}));
}

// The overlay's value format trades precision for legibility: at most two decimals, no trailing
// zeros and no exponents, so 1e-5 reads as 0.
TEST(InspectorText, ReadsValuesTheWayAPersonWould) {
  EXPECT_EQ(Inspector::ToText(true), "true");
  EXPECT_EQ(Inspector::ToText(-3), "-3");
  EXPECT_EQ(Inspector::ToText(0.3333f), "0.33");
  EXPECT_EQ(Inspector::ToText(1e-5f), "0");
  EXPECT_EQ(Inspector::ToText(std::string("a")), "\"a\"");
  EXPECT_EQ(Inspector::ToText(Vec3(1, -1, 0.5f)), "(1, -1, 0.5)");
  // Channels outside 0 to 1 are clamped before they become bytes, so 2 gives ff and -1 gives 00
  // instead of wrapping round; 0.5 gives 80.
  EXPECT_EQ(Inspector::ToText(Color{2, -1, 0, 0.5f}), "#ff000080");
  EXPECT_EQ(Inspector::ToText(Rect{1.5f, 2, 1080, 1920}), "[x 1.5 y 2 w 1080 h 1920]");
}

}  // namespace
}  // namespace engine::test
