// Sprite loading through a fake image decoder over real files in a temporary folder: the
// cache, the extension order, placeholders and refused paths.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <mutex>
#include <set>

#include "common/TempDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Resources.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Answers a 2x3 texture named after the file, or null for files named "broken.*".
class FakeDecoder : public ImageDecoder {
 public:
  // A zero on either axis is filled in on its own: {0, 0} gives 2x3, {64, 32} gives 64x32, and {8,
  // 0} would give 8x3. The texture keeps the file name with its extension, so a test can tell
  // which file was picked.
  std::shared_ptr<Texture> Decode(const fs::path& file, Vec2Int size) override {
    {
      std::lock_guard lock(mutex);  // Preload decodes on several threads
      // Recorded before the check for "broken", so a decode that fails still counts as a call.
      calls.push_back({file, size});
    }
    if (file.stem() == "broken") return nullptr;
    return Texture::Solid(size.x ? size.x : 2, size.y ? size.y : 3, Color::White(), file.filename().string());
  }
  // Tests read this list without the mutex, straight after Preload or LoadSprite returns, and so
  // rely on no decode still running by then.
  std::vector<std::pair<fs::path, Vec2Int>> calls;
  std::mutex mutex;
};

// Each test gets its own folder tree, decoder and Resources, so neither cached sprites nor counted
// calls pass from one test to the next.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty root the paths below would turn relative and be written to the working
    // directory. The fatal failure leaves SetUp before that happens.
    ASSERT_FALSE(root.empty());
    // "lid" exists in both formats to show which one wins, and secret.png lies beside the two
    // resource folders, so that a refused "../secret" cannot be mistaken for a missing file.
    for (const char* f :
         {"assets/sprites/lid.png", "assets/sprites/lid.svg", "assets/sprites/wheel.svg", "assets/sprites/broken.png",
          "assets/sprites/Flint.png", "generated/sprites/glow.png", "secret.png"}) {
      // An ofstream does not create missing folders, so the parent has to exist first; a folder
      // that is already there is no error.
      fs::create_directories((root / f).parent_path());
      // The content does not matter, since FakeDecoder looks at the path and never opens the file.
      std::ofstream(root / f) << "image";
    }
    // The order of the roots is the search order: assets first, then generated. The decoder is set
    // afterwards because this assignment replaces the whole object.
    resources = Resources({root / "assets", root / "generated"});
    resources.SetImageDecoder(decoder);
  }
  TempDir temp{"resources-test"};
  // Initialised from temp, so it must stay declared after it.
  const fs::path root = temp.Path();
  // Shared with resources, so a test can still read the calls after handing the decoder over.
  std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>();
  Resources resources;
};

// A placeholder is a usable sprite with an opaque magenta first pixel, never null. The ASSERT
// lines return from this helper alone; the calling test carries on after a failure.
void ExpectPlaceholder(const std::shared_ptr<Sprite>& sprite) {
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->texture, nullptr);
  EXPECT_EQ(sprite->texture->Pixel(0, 0), (Color{1, 0, 1, 1}));
  EXPECT_GT(sprite->Size().x, 0);
}

// Of the five requests three lead to a file: lid.png, wheel.svg and broken.png. "sprites/none" has
// no file and "../secret" is refused, so neither reaches the decoder.
TEST_F(ResourcesTest, PreloadDecodesOnceInParallelAndLeavesFailuresToLoadSprite) {
  resources.Preload({{"sprites/lid", {8, 8}},
                     {"sprites/wheel", {}},
                     {"sprites/broken", {}},
                     {"sprites/none", {}},
                     {"../secret", {}}});
  EXPECT_EQ(decoder->calls.size(), 3u) << "found files only, each once";
  const auto lid = resources.LoadSprite("sprites/lid", {8, 8});
  resources.LoadSprite("sprites/wheel");
  EXPECT_EQ(decoder->calls.size(), 3u) << "the loads found them ready";
  EXPECT_EQ(lid->Size(), Vec2(8, 8));
  // Opened after Preload, so the count below covers just what LoadSprite reports.
  LogCapture log;
  ExpectPlaceholder(resources.LoadSprite("sprites/broken"));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the failure is reported where it is used";
  resources.Preload({{"sprites/lid", {8, 8}}});
  // The fourth call is the second try at "broken", made by LoadSprite because Preload left it no
  // sprite. The repeated Preload of "lid" at 8x8 adds none.
  EXPECT_EQ(decoder->calls.size(), 4u) << "cached sprites are not decoded again";
}

TEST_F(ResourcesTest, EachPathAndSizeDecodesOnce) {
  const auto a = resources.LoadSprite("sprites/lid");
  const auto b = resources.LoadSprite("sprites/lid");
  const auto big = resources.LoadSprite("sprites/lid", {64, 32});
  const auto bigAgain = resources.LoadSprite("sprites/lid", {64, 32});
  // These compare the shared pointers, so equal means the very same sprite object and not merely
  // equal content.
  EXPECT_EQ(a, b);
  EXPECT_EQ(big, bigAgain);
  EXPECT_NE(a, big);
  // Fatal on a mismatch, because the next line indexes the second call.
  ASSERT_EQ(decoder->calls.size(), 2u);
  EXPECT_EQ(decoder->calls[1].second, Vec2Int(64, 32));
  // The sprite is named by the path asked for, without an extension, whereas its texture is named
  // after the file.
  EXPECT_EQ(a->name, "sprites/lid");
  EXPECT_EQ(a->Size(), Vec2(2, 3));
  EXPECT_EQ(big->Size(), Vec2(64, 32));
}

TEST_F(ResourcesTest, ARasterScaleDecodesSizedSpritesAtTheShownSizeAndKeysThemByTheAskedOne) {
  resources.SetRasterScale(0.5f);
  const auto lid = resources.LoadSprite("sprites/lid", {480, 241});
  ASSERT_EQ(decoder->calls.size(), 1u);
  // 480 * 0.5 is 240, and 241 * 0.5 is 120.5, which rounds up to 121.
  EXPECT_EQ(decoder->calls[0].second, Vec2Int(240, 121));
  EXPECT_EQ(lid->Size(), Vec2(240, 121));
  // 240 decoded pixels stand for 480 asked units, hence 0.5 pixels per unit.
  EXPECT_FLOAT_EQ(lid->pixelsPerUnit, 0.5f) << "nine-slice borders stay in canvas units";
  EXPECT_EQ(resources.LoadSprite("sprites/lid", {480, 241}), lid) << "found again under the size asked for";
  // Preload has to apply the same scale and the same key as LoadSprite: 100 becomes 50 for the
  // decoder, while the load below still finds the sprite under 100x100.
  resources.Preload({{"sprites/wheel", {100, 100}}});
  EXPECT_EQ(decoder->calls.back().second, Vec2Int(50, 50));
  EXPECT_FLOAT_EQ(resources.LoadSprite("sprites/wheel", {100, 100})->pixelsPerUnit, 0.5f);

  const auto own = resources.LoadSprite("sprites/lid");
  EXPECT_EQ(decoder->calls.back().second, Vec2Int(0, 0)) << "the file's own size is not scaled";
  EXPECT_FLOAT_EQ(own->pixelsPerUnit, 1);
  EXPECT_EQ(resources.Decoded({1, 1}), Vec2Int(1, 1)) << "never below a pixel";

  // The scale is 0.5 when the loop starts, so the first round also shows that a bad value resets
  // it to 1 instead of leaving the earlier one in place. NaN needs its own case because it fails
  // every ordered comparison.
  for (float bad : {0.f, -1.f, 2.f, std::numeric_limits<float>::quiet_NaN()}) {
    resources.SetRasterScale(bad);
    EXPECT_FLOAT_EQ(resources.RasterScale(), 1) << bad << ": no shrinking, and never enlarging";
  }
}

// "lid" has both formats, "wheel" has an svg alone, and "glow" is found in the second root after
// the first has none.
TEST_F(ResourcesTest, PngIsTriedBeforeSvgAndRootsInOrder) {
  resources.LoadSprite("sprites/lid");
  resources.LoadSprite("sprites/wheel");
  resources.LoadSprite("sprites/glow");
  ASSERT_EQ(decoder->calls.size(), 3u);
  EXPECT_EQ(decoder->calls[0].first, root / "assets/sprites/lid.png");
  EXPECT_EQ(decoder->calls[1].first, root / "assets/sprites/wheel.svg");
  EXPECT_EQ(decoder->calls[2].first, root / "generated/sprites/glow.png");
}

TEST_F(ResourcesTest, BadSpritesGiveAPlaceholderAndOneError) {
  // The decodes flag tells whether the path gets as far as the decoder; missing and refused paths
  // must stop before it.
  struct Case {
    const char* path;
    std::string error;
    bool decodes;
  };
  // "sprites/../../secret" starts inside the folder, but its first ".." leads back to assets and
  // its second one out of it, so a check of the first path part alone would let it through.
  const Case cases[] = {
      {"sprites/missing", "sprite not found: sprites/missing", false},
      {"sprites/flint", "sprite not found: sprites/flint", false},  // the file is "Flint"
      {"sprites/broken",
       "sprite could not be decoded: sprites/broken (" + (root / "assets/sprites/broken.png").string() + ")", true},
      {"../secret", "sprite path refused (it leaves the resource folders): ../secret", false},
      {"sprites/../../secret", "sprite path refused (it leaves the resource folders): sprites/../../secret", false},
      {"/etc/passwd", "sprite path refused (it leaves the resource folders): /etc/passwd", false},
      {"", "sprite path refused (it leaves the resource folders): ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The cases share one Resources and its cache, so the calls are cleared for each case and no
    // path may appear twice in the table.
    decoder->calls.clear();
    LogCapture log;
    const auto sprite = resources.LoadSprite(c.path);
    ExpectPlaceholder(sprite);
    // Comparing the whole list demands exactly one error, with this exact text.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
    EXPECT_EQ(decoder->calls.size(), c.decodes ? 1u : 0u);
    // Asked again, the same placeholder answers without another decode or error.
    log.Clear();
    EXPECT_EQ(resources.LoadSprite(c.path), sprite);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(decoder->calls.size(), c.decodes ? 1u : 0u);
  }
}

TEST_F(ResourcesTest, WithoutADecoderSpritesWaitForOne) {
  Resources bare({root / "assets"});
  {
    LogCapture log;
    ExpectPlaceholder(bare.LoadSprite("sprites/lid"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"sprite not loaded, no image decoder is set: sprites/lid"});
  }
  // The same path now gives the real texture, so a placeholder handed out for want of a decoder
  // must not stick, unlike those for missing or broken files.
  bare.SetImageDecoder(decoder);
  EXPECT_EQ(bare.LoadSprite("sprites/lid")->texture->name, "lid.png");
}

class ThrowingDecoder : public ImageDecoder {
 public:
  std::shared_ptr<Texture> Decode(const fs::path&, Vec2Int) override { throw std::runtime_error("bad chunk"); }
};

// The exception must not leave LoadSprite. It ends in the same message as a null result, without
// the exception's own text.
TEST_F(ResourcesTest, ADecoderThatThrowsCountsAsAFailedDecode) {
  resources.SetImageDecoder(std::make_shared<ThrowingDecoder>());
  LogCapture log;
  ExpectPlaceholder(resources.LoadSprite("sprites/wheel"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "sprite could not be decoded: sprites/wheel (" +
                                           (root / "assets/sprites/wheel.svg").string() + ")"));
}

TEST_F(ResourcesTest, ResolveStillRefusesClimbingOut) {
  // The file does exist at that place, so an empty result means refusal and not a failed search.
  EXPECT_FALSE(resources.Resolve("../secret.png"));
  EXPECT_FALSE(resources.Resolve("/etc/passwd"));
  // The extensions passed in replace the usual order, under which lid.png would win.
  EXPECT_EQ(resources.Resolve("sprites/lid", {".svg"}), root / "assets/sprites/lid.svg");
}

}  // namespace
}  // namespace engine
