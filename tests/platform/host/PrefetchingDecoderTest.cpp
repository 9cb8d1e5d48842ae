// The prefetching decoder over a fake that counts decodes and can be held mid-decode: a
// prefetched image is decoded once and handed out once, an image asked for while its
// prefetch runs waits for it, one not yet started is decoded by the caller, and what nobody
// asked for is dropped by Finish.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/host/PrefetchingDecoder.h"

namespace host {
namespace {

class FakeDecoder : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int size) override {
    std::unique_lock lock(mutex);
    ++calls[file.string()];
    if (file == held) {
      entered = true;
      changed.notify_all();
      changed.wait(lock, [&] { return !held; });
    }
    if (file.filename() == "broken.svg") return nullptr;
    auto texture = engine::Texture::Solid(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1, engine::Color::White());
    texture->name = file.string();
    return texture;
  }
  int Calls(const std::string& file) {
    std::lock_guard lock(mutex);
    return calls[file];
  }
  void WaitUntilEntered() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  void Release() {
    std::lock_guard lock(mutex);
    held.reset();
    changed.notify_all();
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, int> calls;
  std::optional<std::filesystem::path> held;
  bool entered = false;
};

TEST(PrefetchingDecoder, APrefetchedImageIsDecodedOnceAndHandedOutOnceThenDecodedAfresh) {
  auto fake = std::make_shared<FakeDecoder>();
  fake->held = "last.svg";
  PrefetchingDecoder decoder(fake);
  // One thread, biggest first: b, a, then the smallest, held, so both others are done.
  decoder.Prefetch({{"a.svg", {10, 10}}, {"b.svg", {20, 20}}, {"a.svg", {10, 10}}, {"last.svg", {1, 1}}}, 1);
  fake->WaitUntilEntered();
  fake->Release();
  const auto a = decoder.Decode("a.svg", {10, 10});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 10);
  EXPECT_EQ(fake->Calls("a.svg"), 1) << "the duplicate request is decoded once";
  // Another size of the same file is another image.
  EXPECT_EQ(decoder.Decode("a.svg", {5, 5})->width, 5);
  EXPECT_EQ(fake->Calls("a.svg"), 2);
  EXPECT_NE(decoder.Decode("a.svg", {10, 10}), a) << "handed out once; asked again, decoded again";
  EXPECT_EQ(decoder.Served(), 1);
  decoder.Finish();
  EXPECT_EQ(fake->Calls("b.svg"), 1) << "b was prefetched and dropped, never decoded twice";
}

TEST(PrefetchingDecoder, ACallerWaitsForAPrefetchUnderWayAndDecodesOneNotStartedItself) {
  auto fake = std::make_shared<FakeDecoder>();
  fake->held = "big.svg";
  PrefetchingDecoder decoder(fake);
  // One thread, biggest first: it holds in big.svg while small.svg waits its turn.
  decoder.Prefetch({{"small.svg", {1, 1}}, {"big.svg", {100, 100}}}, 1);
  fake->WaitUntilEntered();
  EXPECT_EQ(decoder.Decode("small.svg", {1, 1})->width, 1);
  EXPECT_EQ(fake->Calls("small.svg"), 1) << "not started: the caller decoded it, the prefetch skips it";
  std::atomic<bool> got{false};
  std::thread caller([&] { got = decoder.Decode("big.svg", {100, 100}) != nullptr; });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(got) << "waits for the prefetch under way";
  fake->Release();
  caller.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(fake->Calls("big.svg"), 1);
  decoder.Finish();
  EXPECT_EQ(fake->Calls("small.svg"), 1);
}

TEST(PrefetchingDecoder, AFailedPrefetchIsDecodedAgainByTheCallerSoItsFailureIsTheCallers) {
  auto fake = std::make_shared<FakeDecoder>();
  fake->held = "broken.svg";
  PrefetchingDecoder decoder(fake);
  decoder.Prefetch({{"broken.svg", {4, 4}}}, 1);
  fake->WaitUntilEntered();
  std::shared_ptr<engine::Texture> got = engine::Texture::Solid(1, 1, engine::Color::White());
  std::thread caller([&] { got = decoder.Decode("broken.svg", {4, 4}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  fake->Release();
  caller.join();
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(fake->Calls("broken.svg"), 2);
  EXPECT_EQ(decoder.Served(), 0);
}

TEST(PrefetchingDecoder, FinishLetsADecodeUnderWayEndAndLaterDecodesGoStraightThrough) {
  auto fake = std::make_shared<FakeDecoder>();
  fake->held = "slow.svg";
  PrefetchingDecoder decoder(fake);
  decoder.Prefetch({{"slow.svg", {8, 8}}, {"never.svg", {1, 1}}}, 1);
  fake->WaitUntilEntered();
  std::thread finishing([&] { decoder.Finish(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  fake->Release();
  finishing.join();
  EXPECT_EQ(fake->Calls("never.svg"), 0) << "not started before Finish: dropped";
  EXPECT_TRUE(decoder.Decode("slow.svg", {8, 8}));
  EXPECT_EQ(fake->Calls("slow.svg"), 2) << "what Finish dropped is decoded when asked for";
}

}  // namespace
}  // namespace host
