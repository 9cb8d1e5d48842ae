#include "platform/host/PrefetchingDecoder.h"

#include <algorithm>

namespace host {

PrefetchingDecoder::PrefetchingDecoder(std::shared_ptr<engine::ImageDecoder> inner) : inner_(std::move(inner)) {}

PrefetchingDecoder::~PrefetchingDecoder() { Finish(); }

PrefetchingDecoder::Key PrefetchingDecoder::KeyOf(const std::filesystem::path& file, engine::Vec2Int size) {
  return {file.lexically_normal().string(), {size.x, size.y}};
}

void PrefetchingDecoder::Prefetch(std::vector<Request> requests, unsigned threads) {
  std::lock_guard lock(lock_);
  if (!inner_ || stopping_) return;
  for (Request& r : requests)
    if (entries_.try_emplace(KeyOf(r.first, r.second)).second) order_.push_back(std::move(r));
  // The biggest rasters first, so the last to finish is a small one and the threads end together.
  auto area = [](const Request& r) { return static_cast<long long>(r.second.x) * r.second.y; };
  std::stable_sort(order_.begin() + static_cast<std::ptrdiff_t>(next_), order_.end(),
                   [&](const Request& a, const Request& b) { return area(a) > area(b); });
  const std::size_t count = std::min<std::size_t>(std::max(1u, threads), order_.size() - next_);
  for (std::size_t t = 0; t < count; ++t) threads_.emplace_back([this] { Work(); });
}

void PrefetchingDecoder::Work() {
  std::unique_lock lock(lock_);
  while (!stopping_ && next_ < order_.size()) {
    const Request request = order_[next_++];
    const auto it = entries_.find(KeyOf(request.first, request.second));
    if (it == entries_.end() || it->second.state != State::Queued) continue;  // taken by a Decode meanwhile
    it->second.state = State::Running;
    lock.unlock();
    std::shared_ptr<engine::Texture> texture;
    try {
      texture = inner_->Decode(request.first, request.second);
    } catch (...) {
      texture = nullptr;  // the Decode that asks for it reports the failure
    }
    lock.lock();
    // Entries are only erased by a Decode that finds them done, or by Finish after the join.
    it->second.texture = std::move(texture);
    it->second.state = State::Done;
    done_.notify_all();
  }
}

std::shared_ptr<engine::Texture> PrefetchingDecoder::Decode(const std::filesystem::path& file, engine::Vec2Int size) {
  const Key key = KeyOf(file, size);
  {
    std::unique_lock lock(lock_);
    // Looked up afresh after each wait: another Decode of the same image may have taken it.
    for (auto it = entries_.find(key); it != entries_.end(); it = entries_.find(key)) {
      if (it->second.state == State::Running) {
        done_.wait(lock);
        continue;
      }
      std::shared_ptr<engine::Texture> texture = std::move(it->second.texture);
      entries_.erase(it);
      if (texture) {
        ++served_;
        return texture;
      }
      break;  // not started yet, or failed: decoded here, so a failure is reported as usual
    }
  }
  return inner_ ? inner_->Decode(file, size) : nullptr;
}

void PrefetchingDecoder::Finish() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
  std::lock_guard lock(lock_);
  entries_.clear();
  order_.clear();
  next_ = 0;
}

int PrefetchingDecoder::Served() const {
  std::lock_guard lock(lock_);
  return served_;
}

}  // namespace host
