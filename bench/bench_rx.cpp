// Reactive dispatch beside its floor, plain std::function calls doing the same work, measured
// in the same run; prints the ratios and the allocations per notification at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/AllocationCounter.h"
#include "platform/engine/scene/World.h"
#include "platform/rx/MessageBroker.h"
#include "platform/rx/ReactiveProperty.h"

namespace {

// The payload that both broker benchmarks send, so the floor and the broker hand the same struct
// to their handlers.
struct Msg {
  int id;
  float data;
};

// Handlers add into this global and Measure passes it to DoNotOptimize, so the compiler can't drop
// their work as unused.
float gSink = 0;

// Runs the timed loop with allocation counting on and reports allocations per notification.
template <class Body>
void Measure(benchmark::State& state, int notificationsPerIteration, Body body) {
  long allocations = 0;
  {
    // The region opens after the caller has built its handlers or subscriptions, so their set-up
    // allocations stay out of the count, which is read before the region closes.
    rx::testing::AllocationRegion region;
    for (auto _ : state) body();
    allocations = region.Count();
  }
  // 1000 iterations with 10 handlers make 10000 notifications, so 50 allocations would report
  // 0.005.
  const double notifications = static_cast<double>(state.iterations()) * notificationsPerIteration;
  state.counters["allocs/notify"] = static_cast<double>(allocations) / notifications;
  benchmark::DoNotOptimize(gSink);
}

void FloorProperty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::function<void(const float&)>> handlers;
  for (int i = 0; i < n; ++i) handlers.emplace_back([](const float& v) { gSink += v; });
  float value = 0, next = 1;
  Measure(state, n, [&] {
    next = -next;
    // Part of the floor's work though never taken here: value starts at 0 and next alternates -1,
    // 1, -1, so the two always differ.
    if (value == next) return;
    value = next;
    const float copy = value;
    for (auto& h : handlers) h(copy);
  });
}

void PropertySetAndNotify(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  rx::ReactiveProperty<float> prop(0);
  std::vector<rx::Subscription> subs;
  for (int i = 0; i < n; ++i) subs.push_back(prop.Subscribe([](const float& v) { gSink += v; }));
  float next = 1;
  Measure(state, n, [&] {
    // Flipping the sign gives SetValue a different value on each iteration, as in FloorProperty.
    next = -next;
    prop.SetValue(next);
  });
}

void FloorBroker(benchmark::State& state) {
  std::vector<std::function<void(const Msg&)>> handlers;
  for (int i = 0; i < 10; ++i) handlers.emplace_back([](const Msg& m) { gSink += m.data; });
  int id = 0;
  Measure(state, 10, [&] {
    const Msg m{++id, 1.f};
    for (auto& h : handlers) h(m);
  });
}

void BrokerPublish(benchmark::State& state) {
  // Declared before subs, so the subscriptions are destroyed before the world they came from.
  engine::World world;
  auto& broker = world.Service<rx::MessageBroker>();
  std::vector<rx::Subscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(broker.Receive<Msg>().Subscribe([](const Msg& m) { gSink += m.data; }));
  int id = 0;
  Measure(state, 10, [&] { broker.Publish(Msg{++id, 1.f}); });
}

// Arg sets the handler count and adds "/1" or "/10" to the benchmark's name; Finalize looks the
// results up by those full names, so change both together.
BENCHMARK(FloorProperty)->Arg(1)->Arg(10);
BENCHMARK(PropertySetAndNotify)->Arg(1)->Arg(10);
BENCHMARK(FloorBroker);
BENCHMARK(BrokerPublish);

// Keeps each run's time per iteration so the ratios can be printed after the console report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A later run with the same name overwrites the earlier one, so with repetitions the last
      // one is kept.
      times_[r.benchmark_name()] = r.GetAdjustedRealTime();
      auto it = r.counters.find("allocs/notify");
      if (it != r.counters.end()) allocs_[r.benchmark_name()] = it->second.value;
    }
    // The base class still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio to floor (goal <= 3.0), allocations per notification:\n");
    Ratio("property, 1 subscriber  ", "PropertySetAndNotify/1", "FloorProperty/1");
    Ratio("property, 10 subscribers", "PropertySetAndNotify/10", "FloorProperty/10");
    Ratio("broker, 10 receivers    ", "BrokerPublish", "FloorBroker");
  }

 private:
  void Ratio(const char* label, const std::string& subject, const std::string& floor) {
    // A benchmark left out by a filter has no entry, and its row is skipped; the last test keeps
    // the division below from a zero floor.
    if (!times_.count(subject) || !times_.count(floor) || times_[floor] <= 0) return;
    // A subject at 30 ns over a floor at 12 ns prints 2.50x.
    std::printf("  %s %5.2fx   %.3f allocs/notify\n", label, times_[subject] / times_[floor], allocs_[subject]);
  }
  std::map<std::string, double> times_;
  std::map<std::string, double> allocs_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so anything left is a mistake and ends
  // the program with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
