#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>

#include "fuzz/byte_cases.h"
#include "fuzz/fuzz_cases.h"
#include "fuzz/tool_byte_cases.h"
#include "tests/fuzz_inputs.h"

namespace mox::test {
namespace {

// Every seed of each fuzz harness and every input that ever broke it,
// replayed as the harness runs it: under the sanitizers of this build, a
// fault shows as a failed run. The end-to-end harnesses take a whole
// scripted editor through the input in a working directory; the
// byte-level ones call a reader on the bytes in memory, and may start
// from the seeds of the end-to-end harness of the same reader.
using Run = void (*)(const fuzz::WorkDir& dir, std::span<const uint8_t> input);

template <void (*Case)(std::span<const uint8_t>)>
void in_memory(const fuzz::WorkDir&, std::span<const uint8_t> input) {
  Case(input);
}

struct Replay {
  const char* harness;
  const char* seeds;  // another harness whose seeds it starts from, or null
  Run run;
};

void PrintTo(const Replay& r, std::ostream* out) {
  *out << r.harness;
}

const Replay kReplays[] = {
    {"gif", nullptr, fuzz::gif_case},
    {"tile_reader", nullptr, fuzz::tile_reader_case},
    {"catalogue", nullptr, fuzz::catalogue_case},
    {"palette_library", nullptr, fuzz::palette_library_case},
    {"gif_bytes", "gif", in_memory<fuzz::gif_bytes_case>},
    {"tile_bytes", "tile_reader", in_memory<fuzz::tile_bytes_case>},
    {"catalogue_bytes", "catalogue", in_memory<fuzz::catalogue_bytes_case>},
    {"palette_bytes", "palette_library", in_memory<fuzz::palette_bytes_case>},
    {"png_bytes", nullptr, in_memory<fuzz::png_bytes_case>},
    {"palette_text_bytes", nullptr, in_memory<fuzz::palette_text_bytes_case>},
    {"tsx_bytes", nullptr, in_memory<fuzz::tsx_bytes_case>},
};

class FuzzReplay : public testing::TestWithParam<Replay> {};

TEST_P(FuzzReplay, EveryInputRunsAsTheHarnessRunsIt) {
  const Replay& r = GetParam();
  const fuzz::WorkDir dir;
  const auto run = [&](std::span<const uint8_t> bytes) { r.run(dir, bytes); };
  if (r.seeds != nullptr) {
    replay_fuzz_inputs({r.harness, r.seeds}, run);
  } else {
    replay_fuzz_inputs({r.harness}, run);
  }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, testing::ValuesIn(kReplays),
                         [](const testing::TestParamInfo<Replay>& info) {
                           return std::string(info.param.harness);
                         });

}  // namespace
}  // namespace mox::test
