// Listeners that note what the ad networks tell them, one line per event with the frame and
// the thread it came in on.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/PrimaryAds.h"
#include "platform/adsdk/SecondaryAds.h"
#include "platform/engine/scene/World.h"

namespace adsdk::test {

// Turns callbacks from the secondary network into text lines that a test can compare as a list.
// SecondaryRecorder formats a callback with its placement, error and message and hands the text to
// Notes, which adds the frame count and whether it came on the main thread. Tests read the lines
// back as copies. The recorder refers to the Notes and the Notes to the World, so both must be
// alive when a callback arrives.
struct Heard {
  std::string what;
  std::int64_t frame;
  bool mainThread;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// Safe to note from any thread; the frame is read while the main thread waits for the event
// (deterministic runs) or is only compared loosely (real-time runs).
class Notes {
 public:
  // The constructing thread counts as the main one, so build this on the thread that steps the
  // world.
  explicit Notes(engine::World& world) : world_(world), main_(std::this_thread::get_id()) {}
  void Note(std::string what) {
    std::lock_guard lock(mutex_);
    // The lock guards the list, not the world's clock.
    heard_.push_back({std::move(what), world_.GetClock().frameCount, std::this_thread::get_id() == main_});
  }
  std::vector<Heard> All() const {
    std::lock_guard lock(mutex_);
    // A copy, so callers can walk it while other threads go on noting.
    return heard_;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    // All takes the lock and gives it back. Locking here as well would deadlock, since the mutex
    // is not recursive.
    for (const Heard& h : All()) out.push_back(h.what);
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    heard_.clear();
  }

 private:
  // Touched by Note alone, so the lines can still be read after the world is gone.
  engine::World& world_;
  std::thread::id main_;
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

class SecondaryRecorder : public InitializationListener, public LoadListener, public ShowListener {
 public:
  explicit SecondaryRecorder(Notes& notes) : notes_(notes) {}
  void OnInitializationComplete() override { notes_.Note("initialised"); }
  void OnInitializationFailed(InitializationError error, const std::string& message) override {
    notes_.Note("initialisation failed: " + std::string(Name(error)) + " " + message);
  }
  void OnAdLoaded(const std::string& placementId) override { notes_.Note("loaded " + placementId); }
  void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) override {
    notes_.Note("failed to load " + placementId + ": " + std::string(Name(error)) + " " + message);
  }
  void OnAdShowFailure(const std::string& placementId, ShowError error, const std::string& message) override {
    notes_.Note("show failed " + placementId + ": " + std::string(Name(error)) + " " + message);
  }
  void OnAdShowStart(const std::string& placementId) override { notes_.Note("show start " + placementId); }
  void OnAdShowClick(const std::string& placementId) override { notes_.Note("click " + placementId); }
  void OnAdShowComplete(const std::string& placementId, ShowCompletionState state) override {
    notes_.Note("complete " + placementId + ": " +
                (state == ShowCompletionState::Completed ? "completed"
                 : state == ShowCompletionState::Skipped ? "skipped"
                                                         : "unknown"));
  }

 private:
  Notes& notes_;
};

}  // namespace adsdk::test
