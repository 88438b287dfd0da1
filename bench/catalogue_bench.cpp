// Catalogue upkeep at start-up: the rebuild (the records checked against one
// listing of the directory, the cleaned copy written and renamed into place)
// plus the sort, for catalogues whose tile files all exist and whose last
// record is a new name that sorts first, the worst case for an exchange sort
// on the file. Beside it, in the same run, the upkeep with one open of a
// tile file per record, as it was done before, whose catalogue must come
// out byte for byte the same. Then the whole start-up to the first
// main-loop read with 10,000 tiles.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "editions/moxedit/edit_edition.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"
#include "store/catalogue.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Distinct names of 7 characters in ascending order, all after "A".
std::string tile_name(int k) {
  std::string name = "T000000";
  for (int at = 6; at >= 1; --at, k /= 36)
    name[at] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[k % 36];
  return name;
}

std::vector<uint8_t> record(const std::string& name, int palette) {
  std::vector<uint8_t> r(name.begin(), name.end());
  r.resize(8, ' ');
  r.push_back(static_cast<uint8_t>(palette));
  r.push_back(0);
  return r;
}

// A working directory with the library, `count` tile files listed in order,
// and the new name "A" listed last.
struct Setting {
  explicit Setting(int count) {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("mox-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    write_bytes(dir / "palettes.dat", std::vector<uint8_t>(100 * 768, 1));
    std::vector<uint8_t> tile(1611, 0);
    tile[0] = 0xFD;
    tile[5] = 0x44;
    tile[6] = 0x06;
    tile[7] = tile[9] = 39;
    for (int k = 0; k < count; ++k) {
      const std::string name = tile_name(k);
      write_bytes(dir / (name + ".mox"), tile);
      auto r = record(name, 1 + k % 100);
      catalogue.insert(catalogue.end(), r.begin(), r.end());
    }
    write_bytes(dir / "A.mox", tile);
    auto r = record("A", 7);
    catalogue.insert(catalogue.end(), r.begin(), r.end());
  }
  ~Setting() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void reset_catalogue() const { write_bytes(dir / "moxidx.dat", catalogue); }

  fs::path dir;
  std::vector<uint8_t> catalogue;
};

// A nine-slot editor on the scripted backend in the benchmark's directory.
struct BenchEditor {
  explicit BenchEditor(const fs::path& dir) : files(dir) {}
  mox::Screen screen;
  mox::ScriptedBackend backend;
  mox::Files files;
  mox::EditEdition edition;
  mox::Editor editor{screen, backend, files, edition};
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<uint8_t> catalogue_now(const Setting& s) {
  std::ifstream in(s.dir / "moxidx.dat", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The upkeep with one open of a tile file per record, the same verdicts on
// the text screen, the same copy, rename and stable sort by name bytes.
void per_record_upkeep(mox::Editor& e) {
  e.backend.text_clear();
  e.backend.text_write_line("Rebuilding Index.....");
  const std::vector<uint8_t> bytes = e.files.read_whole("moxidx.dat");
  std::vector<std::array<uint8_t, 10>> kept;
  for (size_t at = 0; at + 10 <= bytes.size(); at += 10) {
    std::array<uint8_t, 10> r;
    std::copy(bytes.begin() + at, bytes.begin() + at + 10, r.begin());
    std::string name(r.begin(), r.begin() + 8);
    const std::string field = name;
    name.erase(name.find_last_not_of(' ') + 1);
    const bool found = !name.empty() && e.files.opens_for_reading(name + ".mox");
    if (found) kept.push_back(r);
    e.backend.text_column_one();
    e.backend.text_write(field + (found ? " = found     " : " = Deleted!!!      "));
  }
  std::vector<uint8_t> out;
  for (const auto& r : kept) out.insert(out.end(), r.begin(), r.end());
  e.files.write_fresh("newidx.dat", out);
  e.files.rename("newidx.dat", "moxidx.dat");
  e.backend.text_write_line("");
  e.backend.text_write_line("Sorting Index.....");
  auto before = [](const auto& a, const auto& b) { return std::memcmp(a.data(), b.data(), 8) < 0; };
  if (std::is_sorted(kept.begin(), kept.end(), before)) return;
  std::stable_sort(kept.begin(), kept.end(), before);
  out.clear();
  for (const auto& r : kept) out.insert(out.end(), r.begin(), r.end());
  e.files.write_whole("moxidx.dat", out);
}

// Rebuild plus sort, the best of a few runs, by the editor's own upkeep or
// by the per-record reference; `result` receives the catalogue it left.
template <typename Upkeep>
double rebuild_ms(const Setting& s, Upkeep upkeep, std::vector<uint8_t>& result) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    s.reset_catalogue();
    BenchEditor b(s.dir);
    const auto start = Clock::now();
    upkeep(b.editor);
    best = std::min(best, ms_since(start));
  }
  result = catalogue_now(s);
  return best;
}

// From the program's start to its first keyboard read in the main loop.
double start_up_ms(const Setting& s) {
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    s.reset_catalogue();
    BenchEditor b(s.dir);
    Clock::time_point start;
    double first_frame = 0;
    b.backend.on_pass = [&](int pass) {
      if (pass == 0) first_frame = ms_since(start);
    };
    start = Clock::now();
    mox::run_editor(b.editor, "");
    best = std::min(best, first_frame);
  }
  return best;
}

// The peak resident memory since the last reset_peak(), in KB.
long peak_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// A catalogue of zeros (a file truncated to size): the rebuild beside a
// plain read of the same file in 64 KB pieces, and the memory it adds.
struct DamagedFigures {
  double rebuild_ms, read_ms;
  long added_kb;
};
DamagedFigures damaged_rebuild(const Setting& s, uint64_t bytes) {
  const fs::path catalogue = s.dir / "moxidx.dat";
  {
    std::ofstream(catalogue, std::ios::binary | std::ios::trunc).close();
    fs::resize_file(catalogue, bytes);
  }
  // The best of three reads, so that both figures are of a file in the
  // page cache.
  double read_ms = 1e9;
  Clock::time_point start;
  for (int round = 0; round < 3; ++round) {
    start = Clock::now();
    std::FILE* f = std::fopen(catalogue.c_str(), "rb");
    std::vector<char> piece(1 << 16);
    while (f && std::fread(piece.data(), 1, piece.size(), f) == piece.size()) {
    }
    if (f) std::fclose(f);
    read_ms = std::min(read_ms, ms_since(start));
  }
  BenchEditor b(s.dir);
  reset_peak();
  const long before = peak_kb();
  start = Clock::now();
  mox::rebuild_catalogue(b.editor);
  const double rebuild_ms = ms_since(start);
  if (b.backend.text_log().find("was damaged") == std::string::npos) {
    std::printf("    (the rebuild did not report the damage: %s)\n",
                b.backend.text_log().substr(0, 200).c_str());
  }
  std::error_code ec;
  fs::remove_all(s.dir / ".mox-versions", ec);
  return {rebuild_ms, read_ms, peak_kb() - before};
}

bool sorted_with_the_new_name_first(const Setting& s, const std::vector<uint8_t>& bytes) {
  return bytes.size() == s.catalogue.size() && bytes[0] == 'A' && bytes[1] == ' ';
}

}  // namespace

int main() {
  bool ok = true;
  std::printf("catalogue rebuild + sort (new name sorting first appended)\n");
  std::printf("  %15s %12s %24s\n", "", "one listing", "one open per record (before)");
  for (int count : {1'000, 10'000, 100'000}) {
    Setting s(count);
    std::vector<uint8_t> ours, reference;
    const double ms = rebuild_ms(
        s, [](mox::Editor& e) { mox::rebuild_catalogue(e); }, ours);
    const double before_ms = rebuild_ms(s, per_record_upkeep, reference);
    const bool sorted = sorted_with_the_new_name_first(s, ours);
    const bool same = ours == reference;
    std::printf("  %7d records: %9.1f ms %18.1f ms%s%s\n", count + 1, ms, before_ms,
                sorted ? "" : "  (NOT SORTED)", same ? "" : "  (NOT THE SAME BYTES)");
    ok = ok && sorted && same;
    if (count == 100'000) {
      std::printf("    target: under 300 ms: %s\n", ms < 300 ? "met" : "MISSED");
      mox::bench::record_figure("catalogue rebuild + sort, 100,001 records", ms, "ms", "< 300",
                                mox::bench::met(ms < 300 && sorted), sorted ? "-" : "NOT SORTED");
      ok = ok && ms < 300;
    }
  }
  {
    // Linear in the file and bounded in memory: the rebuild's time over
    // the plain read's, and what it adds to the peak.
    Setting s(0);
    std::printf("catalogue of zeros (damaged): rebuild beside a plain read of the file\n");
    for (const uint64_t mb : {100, 1000}) {
      const DamagedFigures f = damaged_rebuild(s, mb << 20);
      const double ratio = f.rebuild_ms / std::max(f.read_ms, 1.0);
      std::printf("  %5d MB: %9.1f ms, read %8.1f ms (x%.1f), memory added %ld KB\n",
                  static_cast<int>(mb), f.rebuild_ms, f.read_ms, ratio, f.added_kb);
      if (mb == 1000) {
        const bool bounded = f.added_kb < 16 * 1024;
        std::printf("    target: memory added under 16 MB: %s\n", bounded ? "met" : "MISSED");
        mox::bench::record_figure("damaged 1 GB catalogue rebuild, memory added",
                                  static_cast<double>(f.added_kb) / 1024, "MB", "< 16",
                                  mox::bench::met(bounded),
                                  "x" + std::to_string(ratio).substr(0, 4) + " of a plain read");
        ok = ok && bounded;
      }
    }
  }
  {
    Setting s(10'000);
    const double ms = start_up_ms(s);
    std::printf("start-up to the first main-loop read, 10,001 tiles: %.1f ms\n", ms);
    std::printf("    target: under 100 ms: %s\n", ms < 100 ? "met" : "MISSED");
    mox::bench::record_figure("start-up, 10,001 tiles", ms, "ms", "< 100",
                              mox::bench::met(ms < 100), "-");
    ok = ok && ms < 100;
  }
  return ok ? 0 : 1;
}
