// A headless backend for the host loop's tests: a clock that moves only when told (each draw
// costs `drawCost`, a sleep jumps to its wake time), and a record of what the loop asked for.
// Poll, Draw and SaveScreenshot can be scripted to report events, throw or fail; an idle wait
// ends early at `inputAt`.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/host/HostBackend.h"

namespace host {

class RecordingBackend : public HostBackend {
 public:
  // Given the poll's number (from 1); the default reports nothing.
  std::function<PollResult(int poll)> onPoll;
  std::function<void(int draw)> onDraw;  // may throw
  Clock::duration drawCost = std::chrono::milliseconds(2);
  bool vsync = false;
  bool shotsSucceed = true;

  int polls = 0;
  std::vector<bool> draws;  // one entry a draw: whether it was asked afresh
  int presents = 0;
  std::vector<std::filesystem::path> shots;
  std::vector<int> shotAtDraw;  // how many draws had been made when each shot was taken
  std::vector<Clock::time_point> sleeps;
  std::vector<Clock::time_point> waits;  // idle waits, by their wake time
  // When input arrives during an idle wait: the wait ends then (the poll reports it).
  std::optional<Clock::time_point> inputAt;
  bool inputArrived = false;  // the last wait ended for it
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);

  PollResult Poll(engine::World&) override { return onPoll ? onPoll(++polls) : (++polls, PollResult{}); }
  void Draw(const engine::DrawList&, bool afresh) override {
    draws.push_back(afresh);
    now += drawCost;
    if (onDraw) onDraw(static_cast<int>(draws.size()));
  }
  void Present() override { ++presents; }
  bool SaveScreenshot(const std::filesystem::path& file) override {
    shots.push_back(file);
    shotAtDraw.push_back(static_cast<int>(draws.size()));
    return shotsSucceed;
  }
  bool VsyncPaces() const override { return vsync; }
  Clock::time_point Now() const override { return now; }
  void SleepUntil(Clock::time_point t) override {
    sleeps.push_back(t);
    now = std::max(now, t);
  }
  void WaitUntil(Clock::time_point t) override {
    waits.push_back(t);
    if (inputAt && *inputAt < t) {
      now = std::max(now, *inputAt);
      inputAt.reset();
      inputArrived = true;
    } else {
      now = std::max(now, t);
    }
  }
};

}  // namespace host
