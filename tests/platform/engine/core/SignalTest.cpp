// The engine's signal: the rules of a pass, nested passes, throwing handlers, and connection
// tokens that outlive their signal or are outlived by it. (Allocation-free steady passes are
// proven through rx in tests/platform/rx/AllocationTest.cpp.)
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/Signal.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

TEST(Signal, APassCallsTheHandlersPresentWhenItBeganInConnectionOrder) {
  SignalSource<int> signal;
  Lines log;
  Connection late, second;
  std::optional<Connection> self;
  Connection first = signal.Connect([&](int v) {
    log.push_back("first" + std::to_string(v));
    if (v == 1) {
      second.Disconnect();  // before its turn: not called by this pass
      late = signal.Connect([&](int w) { log.push_back("late" + std::to_string(w)); });
    }
  });
  second = signal.Connect([&](int v) { log.push_back("second" + std::to_string(v)); });
  auto alive = std::make_shared<int>(7);
  self.emplace(signal.Connect([&, alive](int v) {
    self->Disconnect();  // its own callable, and so `alive`, lasts until the pass ends
    log.push_back("self" + std::to_string(v) + ":" + std::to_string(*alive));
  }));
  alive.reset();
  Connection last = signal.Connect([&](int v) { log.push_back("last" + std::to_string(v)); });

  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(log, (Lines{"first1", "self1:7", "last1", "first2", "last2", "late2"}));
  EXPECT_EQ(signal.ConnectionCount(), 3u);
}

// The inner pass runs to its end first; the outer one goes on, without those the inner one
// disconnected.
TEST(Signal, AnEmitFromInsideAHandlerRunsANestedPassThenTheOuterPassGoesOn) {
  SignalSource<int> signal;
  Lines log;
  Connection c;
  Connection a = signal.Connect([&](int v) { log.push_back("a" + std::to_string(v)); });
  Connection b = signal.Connect([&](int v) {
    log.push_back("b" + std::to_string(v));
    if (v == 1) signal.Emit(2);
  });
  c = signal.Connect([&](int v) {
    log.push_back("c" + std::to_string(v));
    c.Disconnect();
  });
  Connection d = signal.Connect([&](int v) { log.push_back("d" + std::to_string(v)); });
  signal.Emit(1);
  EXPECT_EQ(log, (Lines{"a1", "b1", "a2", "b2", "c2", "d2", "d1"}));
}

TEST(Signal, AThrowingHandlerIsLoggedAndThePassGoesOn) {
  LogCapture capture;
  SignalSource<> signal("test signal");
  int heard = 0;
  Connection bad = signal.Connect([] { throw std::runtime_error("boom"); });
  Connection odd = signal.Connect([] { throw 42; });
  Connection good = signal.Connect([&] { ++heard; });
  signal.Emit();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(capture.Texts(LogLevel::Error),
            (Lines{"test signal: a handler threw: boom", "test signal: a handler threw"}));
}

TEST(Signal, ATokenOutlivingItsSignalDoesNothingAndTheSignalMayDieInItsOwnPass) {
  Connection outliving;
  {
    SignalSource<> signal;
    outliving = signal.Connect([] {});
    EXPECT_TRUE(outliving.Connected());
  }
  EXPECT_FALSE(outliving.Connected());
  EXPECT_TRUE(outliving.Held());
  outliving.Disconnect();
  EXPECT_FALSE(outliving.Held());

  auto signal = std::make_unique<SignalSource<>>();
  int after = 0;
  Connection killer = signal->Connect([&] {
    signal.reset();
    killer.Disconnect();  // harmless on a signal that is ending
  });
  Connection other = signal->Connect([&] { ++after; });
  signal->Emit();
  EXPECT_EQ(signal, nullptr);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(other.Connected());
}

TEST(Signal, TokensMoveWithoutDisconnectingAndDisconnectWhenDestroyedOrOverwritten) {
  SignalSource<int> signal;
  int sum = 0;
  Connection held;
  {
    Connection made = signal.Connect([&](int v) { sum += v; });
    held = std::move(made);
    EXPECT_FALSE(made.Held());  // a moved-from token is empty
  }
  signal.Emit(1);
  EXPECT_EQ(sum, 1);
  held = signal.Connect([&](int v) { sum += 10 * v; });  // the first handler goes
  signal.Emit(1);
  EXPECT_EQ(sum, 11);
  { Connection ending = std::move(held); }
  signal.Emit(1);
  EXPECT_EQ(sum, 11);
  EXPECT_EQ(signal.ConnectionCount(), 0u);
  EXPECT_FALSE(signal.Connect(nullptr).Held());
}

// What rx's streams build on: a pass cut short, and one handler called on its own.
TEST(Signal, EmitUntilStopsAfterAnyHandlerAndEmitToCallsOnlyThatHandler) {
  SignalSource<int> signal;
  Lines log;
  bool stop = false;
  Connection a = signal.Connect([&](int v) {
    log.push_back("a" + std::to_string(v));
    stop = true;
  });
  Connection b = signal.Connect([&](int v) { log.push_back("b" + std::to_string(v)); });
  signal.EmitUntil([&] { return stop; }, 1);
  signal.EmitTo(b, 2);
  SignalSource<int> elsewhere;
  signal.EmitTo(elsewhere.Connect([&](int) { log.push_back("wrong"); }), 3);
  EXPECT_EQ(log, (Lines{"a1", "b2"}));
}

}  // namespace
}  // namespace engine
