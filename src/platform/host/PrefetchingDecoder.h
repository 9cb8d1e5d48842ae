// An image decoder that starts on a known list of images before anyone asks for them, so
// that decoding overlaps whatever the caller does meanwhile (a start-up opening its window).
// Decode answers a prefetched image with the texture the prefetch made (waiting for it if it
// is under way, or decoding it at once if it has not started), once; anything else, and the
// same image asked for again, goes straight to the inner decoder. The prefetch never logs:
// failures are the later Decode's to report, as the inner decoder would.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/render/ImageDecoder.h"

namespace host {

class PrefetchingDecoder : public engine::ImageDecoder {
 public:
  using Request = std::pair<std::filesystem::path, engine::Vec2Int>;

  explicit PrefetchingDecoder(std::shared_ptr<engine::ImageDecoder> inner);
  ~PrefetchingDecoder() override;
  PrefetchingDecoder(const PrefetchingDecoder&) = delete;
  PrefetchingDecoder& operator=(const PrefetchingDecoder&) = delete;

  // Decodes `requests` on up to `threads` threads, biggest first; duplicates and images
  // already prefetched are decoded once. Call once, before any Decode.
  void Prefetch(std::vector<Request> requests, unsigned threads);
  // Drops what was prefetched and not asked for, after letting the threads end: an image
  // under way is finished first. Decode still works afterwards, through the inner decoder.
  void Finish();
  // How many prefetched textures were handed out by Decode (for tests and the trace).
  int Served() const;

  std::shared_ptr<engine::Texture> Decode(const std::filesystem::path& file, engine::Vec2Int size) override;

 private:
  enum class State { Queued, Running, Done };
  struct Entry {
    State state = State::Queued;
    std::shared_ptr<engine::Texture> texture;
  };
  using Key = std::pair<std::string, std::pair<int, int>>;
  static Key KeyOf(const std::filesystem::path& file, engine::Vec2Int size);
  void Work();

  std::shared_ptr<engine::ImageDecoder> inner_;
  mutable std::mutex lock_;
  std::condition_variable done_;
  std::map<Key, Entry> entries_;
  std::vector<Request> order_;  // biggest first
  std::size_t next_ = 0;        // the next of `order_` a thread takes
  bool stopping_ = false;
  int served_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace host
