#pragma once

// Every benchmark prints its figures for a person; bench/run.sh also sets
// MOX_BENCH_FIGURES to a file where each figure is added as one line of
// tab-separated fields: name, value, unit, target, whether it is met
// (met, MISSED or - without a target), and the same run's reference.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mox::bench {

inline void record_figure(const std::string& name, double value, const std::string& unit,
                          const std::string& target, const char* met,
                          const std::string& reference) {
  const char* path = std::getenv("MOX_BENCH_FIGURES");
  if (path == nullptr || *path == '\0') return;
  std::FILE* f = std::fopen(path, "a");
  if (f == nullptr) return;
  // Large figures in whole units, small ones to three significant digits.
  std::fprintf(f, value >= 1000 ? "%s\t%.0f\t%s\t%s\t%s\t%s\n" : "%s\t%.3g\t%s\t%s\t%s\t%s\n",
               name.c_str(), value, unit.c_str(), target.c_str(), met, reference.c_str());
  std::fclose(f);
}

inline const char* met(bool ok) {
  return ok ? "met" : "MISSED";
}

}  // namespace mox::bench
