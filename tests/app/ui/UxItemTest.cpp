// Named items: lookups through the cache and the search, their exact error texts, templates
// and destroyed items, and the silent Get<T>.
#include "app/ui/UxItem.h"
#include "common/UiWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Image.h"

namespace app {
namespace {

// Items are created under the canvas, or as parentless roots standing for templates, and the tests
// then call the static UxItem::Get by name and number. Get is judged by the pointer it returns, by
// the size of the shared static listObject and by the captured log. The size checks count from an
// empty list, so an entry left by an earlier test would break them.
class UxItemTest : public test::UiWorld {
 protected:
  // An item in the scene, or on a template outside every scene.
  UxItem& Add(const std::string& idName, int num, bool onTemplate = false) {
    engine::SceneObject& o = onTemplate ? world.CreateRoot(idName, nullptr) : world.CreateObject(idName, canvas);
    auto& item = o.AddComponent<UxItem>();
    item.idName = idName;
    item.num = num;
    return item;
  }
};

TEST_F(UxItemTest, AnInactiveItemIsFoundCachedAndThenServedFromTheCache) {
  Add("choose", 0);
  Add("choose", 1);
  UxItem& two = Add("choose", 2);
  two.Owner().SetActive(false);
  engine::LogCapture log;
  EXPECT_EQ(UxItem::Get("choose", 2), &two);
  ASSERT_EQ(UxItem::listObject().size(), 1u);
  EXPECT_EQ(UxItem::Get("choose", 2), &two);
  EXPECT_EQ(UxItem::listObject().size(), 1u) << "the second call came from the cache";
  // Only item 2 is cached so far, so the call without a number returns it although items 0 and 1
  // carry the same name.
  EXPECT_EQ(UxItem::Get("choose"), &two) << "the cache is asked before the search";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UxItemTest, MissingItemsLogTheirNameAndNumberExactly) {
  Add("choose", 0);
  engine::LogCapture log;
  EXPECT_EQ(UxItem::Get("choose", 7), nullptr);
  // Names are compared with case, so "Choose" misses the existing "choose", and its message has no
  // id part because no number was passed.
  EXPECT_EQ(UxItem::Get("Choose"), nullptr);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>{"Элемент <b>chooseс id=7</b> не существует",
                                                                          "Элемент <b>Choose</b> не существует"}));
  EXPECT_TRUE(UxItem::listObject().empty());
}

TEST_F(UxItemTest, TemplatesAreSkippedAndADestroyedCachedItemIsFoundAgain) {
  Add("cell", 0, true);
  engine::LogCapture log;
  EXPECT_EQ(UxItem::Get("cell", 0), nullptr) << "a template belongs to no scene";

  UxItem& first = Add("cell", 0);
  EXPECT_EQ(UxItem::Get("cell", 0), &first);
  first.Owner().Destroy();
  // A frame passes before the replacement is added, so the next lookup meets a list whose only
  // entry stands for a destroyed item.
  world.Step(0.01f);
  UxItem& second = Add("cell", 0);
  EXPECT_EQ(UxItem::Get("cell", 0), &second);
  EXPECT_EQ(UxItem::listObject().size(), 2u) << "entries are never removed";
}

TEST_F(UxItemTest, GetOfAComponentIsSilentOutsideTheListAndOnObjectsWithoutIt) {
  UxItem& item = Add("choose", 0);
  // Five objects give indices 0 to 4 and only index 1 has an Image, so 5 is the first index past
  // the end.
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject& o = world.CreateObject("obj" + std::to_string(i), canvas);
    if (i == 1) o.AddComponent<engine::RectTransform>().Owner().AddComponent<engine::Image>();
    item.objs.emplace_back(&o);
  }
  engine::LogCapture log;
  EXPECT_EQ(item.Get<engine::Image>(1), item.objs[1]->GetComponent<engine::Image>());
  // The equality above would also hold if both sides were null; this check rules that out.
  EXPECT_NE(item.Get<engine::Image>(1), nullptr);
  EXPECT_EQ(item.Get<engine::Image>(0), nullptr);
  EXPECT_EQ(item.Get<engine::Image>(5), nullptr);
  EXPECT_EQ(item.Get<engine::Image>(-1), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace app
