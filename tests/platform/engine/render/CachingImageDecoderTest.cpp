// The raster cache over a counting fake decoder and real files in a temporary folder: hits
// across runs, misses on changed art or size, damaged entries, an unwritable folder, the cap.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "common/TempDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/CachingImageDecoder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Answers a texture of the size asked for whose pixels follow the file's first byte, so that
// changed art rasterises differently; counts its calls.
class CountingDecoder : public ImageDecoder {
 public:
  // An empty or unreadable file gives no first byte, so get returns a negative number and the
  // decode fails; the tests use this to provoke failures. A zero size falls back to 3 by 2. Alpha
  // differs from pixel to pixel, so straight and premultiplied bytes cannot be confused.
  std::shared_ptr<Texture> Decode(const fs::path& file, Vec2Int size) override {
    ++calls;
    std::ifstream in(file, std::ios::binary);
    const int seed = in.get();
    if (seed < 0) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width = size.x ? size.x : 3;
    t->height = size.y ? size.y : 2;
    for (int i = 0; i < t->width * t->height; ++i)
      t->rgba.insert(t->rgba.end(), {static_cast<std::uint8_t>(seed + i), 200, 17, static_cast<std::uint8_t>(i * 37)});
    return t;
  }
  // Atomic because the thread test decodes through one shared instance.
  std::atomic<int> calls{0};
};

// One counting decoder is shared by the caches a test creates, so its count runs across simulated
// runs and shows which of them really decoded.
class CachingImageDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    Art("a");
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the next decode reads them.
  void Art(const std::string& bytes) { std::ofstream(art, std::ios::binary | std::ios::trunc) << bytes; }
  // A decoder as a new run of the app makes it.
  std::unique_ptr<CachingImageDecoder> Run(std::uintmax_t cap = CachingImageDecoder::kDefaultSizeCap) {
    return std::make_unique<CachingImageDecoder>(inner, cache, cap);
  }
  // What the wrapped decoder answers, premultiplied: what every call must give back.
  std::vector<std::uint32_t> Expected(Vec2Int size) {
    // A separate decoder is used so that working out the expected pixels does not add to the count
    // under test.
    CountingDecoder plain;
    auto t = plain.Decode(art, size);
    t->Premultiply();
    return t->premultiplied;
  }
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With an error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(cache, ec)) out.push_back(e.path());
    return out;
  }

  // Must stay ahead of the two paths below, which are built from it as members initialise in
  // order.
  TempDir dir{"caching-decoder"};
  fs::path art = dir.Path() / "lid.svg";
  fs::path cache = dir.Path() / "cache" / "lighter";
  std::shared_ptr<CountingDecoder> inner = std::make_shared<CountingDecoder>();
};

TEST_F(CachingImageDecoderTest, ALaterRunReadsTheRasterBackWithoutDecodingAgain) {
  // The cache object dies at the end of this statement, so whatever the second run finds must come
  // from disk.
  auto first = Run()->Decode(art, {4, 5});
  ASSERT_TRUE(first);
  EXPECT_EQ(inner->calls, 1);
  // In the default form the straight bytes are dropped, on a fresh decode just as on a hit.
  EXPECT_TRUE(first->rgba.empty());
  EXPECT_EQ(first->premultiplied, Expected({4, 5}));
  ASSERT_EQ(Entries().size(), 1u);  // no temporary file is left beside it

  auto second = Run();
  auto again = second->Decode(art, {4, 5});
  ASSERT_TRUE(again);
  EXPECT_EQ(inner->calls, 1);
  EXPECT_EQ(second->Stats().hits, 1);
  EXPECT_EQ(again->name, "lid");
  EXPECT_EQ(again->width, 4);
  EXPECT_EQ(again->height, 5);
  EXPECT_EQ(again->premultiplied, first->premultiplied);
  // A raster read back is a new texture with its own id, even though its pixels are the same.
  EXPECT_NE(again->id, first->id);
}

// 4x5 and 5x4 hold the same number of pixels, so a key made from the amount of data would mix them
// up; width and height must both count.
TEST_F(CachingImageDecoderTest, ChangedArtOrAnotherSizeIsRasterisedAfresh) {
  Run()->Decode(art, {4, 5});
  auto other = Run()->Decode(art, {5, 4});
  EXPECT_EQ(inner->calls, 2);
  EXPECT_EQ(other->premultiplied, Expected({5, 4}));

  // Same path and same length, with only the content changed, so the cache must look at the bytes
  // of the art.
  Art("b");
  auto changed = Run()->Decode(art, {4, 5});
  EXPECT_EQ(inner->calls, 3);
  EXPECT_EQ(changed->premultiplied, Expected({4, 5}));
  // The new raster was stored as well, so this call is a hit and the count stays at 3.
  Run()->Decode(art, {4, 5});
  EXPECT_EQ(inner->calls, 3);
}

TEST_F(CachingImageDecoderTest, AStraightRasterForAGpuKeepsTheDecodersBytesApartFromThePremultipliedOne) {
  using Form = CachingImageDecoder::PixelForm;
  CountingDecoder plain;
  const std::vector<std::uint8_t> bytes = plain.Decode(art, {4, 5})->rgba;
  // The first pass decodes and stores, and the second reads back; both must give identical bytes
  // from a single decode.
  for (int run = 0; run < 2; ++run) {
    auto t =
        CachingImageDecoder(inner, cache, CachingImageDecoder::kDefaultSizeCap, Form::Straight).Decode(art, {4, 5});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rgba, bytes);
    EXPECT_TRUE(t->premultiplied.empty());
  }
  EXPECT_EQ(inner->calls, 1);
  // The same art at the same size in the other form must miss the straight entry, hence the second
  // decode and the second file.
  EXPECT_EQ(Run()->Decode(art, {4, 5})->premultiplied, Expected({4, 5}));
  EXPECT_EQ(inner->calls, 2);
  EXPECT_EQ(Entries().size(), 2u);
}

// Storing a failure would keep the art broken in later runs, so the folder must stay empty.
TEST_F(CachingImageDecoderTest, AFailedDecodeIsNotCached) {
  Art("");
  EXPECT_EQ(Run()->Decode(art, {4, 5}), nullptr);
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(Run()->Decode(dir.Path() / "missing.svg", {4, 5}), nullptr);
}

// A plain function pointer is enough, since the lambdas below capture nothing.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& entry);
};

// Opening for both reading and writing keeps the existing content; for writing alone it would
// empty the file. One byte changes and the length stays the same, so a check of the file size
// cannot notice.
void Rewrite(const fs::path& entry, std::size_t at, char value) {
  std::fstream f(entry, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.put(value);
}

class DamagedEntry : public CachingImageDecoderTest, public ::testing::WithParamInterface<Damage> {};

// A bad entry costs one decode and one warning, and the caller still gets correct pixels. The
// count goes from 1 to 2 in the damaged run and stays there in the next, which shows that the
// entry was replaced.
TEST_P(DamagedEntry, IsLoggedOnceIgnoredAndRebuilt) {
  Run()->Decode(art, {4, 5});
  ASSERT_EQ(Entries().size(), 1u);
  GetParam().apply(Entries()[0]);

  LogCapture log;
  auto run = Run();
  auto texture = run->Decode(art, {4, 5});
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->premultiplied, Expected({4, 5}));
  EXPECT_EQ(inner->calls, 2);
  EXPECT_EQ(run->Stats().damaged, 1);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("ignored"));

  auto next = Run();
  EXPECT_EQ(next->Decode(art, {4, 5})->premultiplied, Expected({4, 5}));
  EXPECT_EQ(inner->calls, 2);
  EXPECT_EQ(next->Stats().hits, 1);
}

// An intact 4x5 entry is 40 header bytes plus 20 pixels of 4 bytes, 120 in all; truncated leaves
// 117 and grown 121. Offset 45 lies among the pixels and the other rewritten offsets in the
// header. The names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cache, DamagedEntry,
    ::testing::Values(Damage{"empty", [](const fs::path& e) { std::ofstream(e, std::ios::trunc); }},
                      Damage{"truncated", [](const fs::path& e) { fs::resize_file(e, fs::file_size(e) - 3); }},
                      Damage{"grown", [](const fs::path& e) { std::ofstream(e, std::ios::app) << "x"; }},
                      Damage{"wrongMagic", [](const fs::path& e) { Rewrite(e, 0, 'X'); }},
                      Damage{"otherArt", [](const fs::path& e) { Rewrite(e, 8, 0x55); }},
                      Damage{"otherSize", [](const fs::path& e) { Rewrite(e, 16, 9); }},
                      Damage{"hugeRaster", [](const fs::path& e) { Rewrite(e, 27, 0x7f); }},
                      Damage{"flippedPixel", [](const fs::path& e) { Rewrite(e, 45, 0x33); }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST_F(CachingImageDecoderTest, AFolderThatCannotBeWrittenIsLoggedOnceAndDecodingGoesOn) {
  // A file where the folder should be: refused even to root.
  fs::create_directories(cache.parent_path());
  std::ofstream(cache) << "in the way";
  LogCapture log;
  auto run = Run();
  // 4x5 comes twice on purpose: with nothing stored, the third call must decode again, giving 3
  // decodes, while three failed writes give a single warning.
  for (Vec2Int size : {Vec2Int{4, 5}, Vec2Int{6, 2}, Vec2Int{4, 5}})
    EXPECT_EQ(run->Decode(art, size)->premultiplied, Expected(size));
  EXPECT_EQ(inner->calls, 3);
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(cache.string()), std::string::npos);
}

TEST_F(CachingImageDecoderTest, TheLeastRecentlyUsedEntriesGoPastTheSizeCap) {
  // Each 10x10 entry is 40 + 400 bytes: the cap holds two.
  const std::uintmax_t cap = 2 * 440 + 100;
  // The cap is 980 bytes. This entry takes 440 and the next 40 + 440 = 480, together 920, so both
  // fit; a third of 480 would make 1400 and force one out.
  Run(cap)->Decode(art, {10, 10});
  Run(cap)->Decode(art, {10, 11});
  // Both last used two days ago, 10x10 an hour before 10x11.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  // Times are set by hand because files written moments apart might carry the same timestamp,
  // leaving the order of use undecided.
  for (const auto& e : Entries()) {
    const bool first = e.string().find("10x10") != std::string::npos;
    fs::last_write_time(e, first ? old - std::chrono::hours(1) : old);
  }
  // Reading 10x10 marks it used, so 10x11 is now the oldest.
  Run(cap)->Decode(art, {10, 10});
  // This write passes the cap and triggers the removal. Were age judged by creation alone, 10x10
  // would go instead of 10x11.
  Run(cap)->Decode(art, {11, 10});
  std::vector<std::string> names;
  for (const auto& e : Entries()) names.push_back(e.filename().string());
  ASSERT_EQ(names.size(), 2u);
  for (const auto& n : names) EXPECT_EQ(n.find("10x11"), std::string::npos) << n;
}

// Even threads ask for 4x5 and odd ones for 5x5, so calls compete both for the same entry and for
// different ones. How often the decoder runs is left open; what counts is correct pixels for each
// caller.
TEST_F(CachingImageDecoderTest, CallsFromSeveralThreadsAtOnceAllAnswerTheRaster) {
  auto run = Run();
  std::vector<std::thread> threads;
  std::atomic<int> right{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      const Vec2Int size{4 + i % 2, 5};
      if (auto t = run->Decode(art, size); t && t->premultiplied == Expected(size)) ++right;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(right, 8);
  // Four writers of one size must end up with one file, and no temporary file may remain.
  EXPECT_EQ(Entries().size(), 2u);
}

TEST(DefaultCacheDir, FollowsXdgCacheHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_CACHE_HOME");
  // Copied, because the pointer from getenv may stop being valid once setenv changes the variable.
  const std::string keepXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_CACHE_HOME", "/x/cache", 1);
  EXPECT_EQ(DefaultCacheDir(), fs::path("/x/cache/lighter"));
  ::setenv("XDG_CACHE_HOME", "relative", 1);  // ignored, as XDG asks
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_EQ(DefaultCacheDir(), fs::path(home) / ".cache" / "lighter");
  }
  // The old pointer serves only to tell whether the variable was set, so an unset one is removed
  // again and not left as an empty string.
  if (oldXdg)
    ::setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace engine
