// The console report, keeping for each named run its times and counters, so a bench can end
// with ratios between runs. A run is named by its function and arguments
// ("BM_LitFrame/repaint_all:0/width:540"), whatever its iterations, repetitions or time type.
// With repetitions the runs' own median aggregate is used, otherwise the median of the runs.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  explicit MedianReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Runs one by one, or only their aggregates when the report asks for those alone.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      Named& named = named_[name];
      Into(median, named.time).push_back(run.GetAdjustedRealTime());
      for (const auto& [counter, value] : run.counters) Into(median, named.counters[counter]).push_back(value.value);
    }
  }

  // The run's median time in its own unit, 0 if it did not run.
  double Median(const std::string& name) const {
    const auto it = named_.find(name);
    return it == named_.end() ? 0 : Of(it->second.time);
  }
  // The median of one of its counters, 0 if it has none.
  double Median(const std::string& name, const std::string& counter) const {
    const auto it = named_.find(name);
    if (it == named_.end()) return 0;
    const auto c = it->second.counters.find(counter);
    return c == it->second.counters.end() ? 0 : Of(c->second);
  }

 private:
  struct Samples {
    std::vector<double> runs, medians;
  };
  struct Named {
    Samples time;
    std::map<std::string, Samples> counters;
  };
  static std::vector<double>& Into(bool median, Samples& s) { return median ? s.medians : s.runs; }
  static double Of(const Samples& s) {
    std::vector<double> v = s.medians.empty() ? s.runs : s.medians;
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  std::map<std::string, Named> named_;
};

// A bench program's main: runs the registered benchmarks through a MedianReporter, then hands
// it to `summary` for the lines that end the report.
inline int RunWithMedians(int argc, char** argv, const std::function<void(const MedianReporter&)>& summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summary(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
