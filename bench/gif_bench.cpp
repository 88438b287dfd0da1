// GIF import cost. Writes a 4096x4096 picture (and a 4096x64 one, to show
// that memory follows the width only), then prints:
//  - the time of show_gif drawing it into the slot block, and of a bare
//    giflib decode of the same file line by line into one row buffer (what
//    no import can beat);
//  - the time and peak memory of a whole editor run that imports it with
//    L, Y, the name and Enter, beside the same run without the import;
//  - the time and peak memory of ImageMagick decoding the same file
//    (/usr/bin/convert FILE rgb:/dev/null), and the ratios.
// Every run is a process of its own, measured the same way (wall clock and
// the kernel's peak resident set).
//
// Usage: gif_bench [REPEATS]  (default 3; the best of the repeats is shown)

#include <gif_lib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "editions/moxedit/edit_edition.h"
#include "editions/moxedit/show_gif.h"
#include "model/editor.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/scripted/scripted_backend.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 4096;
constexpr const char* kImageMagick = "/usr/bin/convert";

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Broad colour areas with a little noise: a picture that compresses about
// as well as a drawn one.
bool write_picture(const fs::path& file, int width, int height) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  if (!gif) return false;
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) {
    map->Colors[i] = GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                  static_cast<GifByteType>(i / 2)};
  }
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  uint32_t noise = 1;
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      row[x] = static_cast<GifPixelType>((x / 64 + y / 48) * 7 + (noise >> 30));
    }
    ok = EGifPutLine(gif, row.data(), width) != GIF_ERROR;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) != GIF_ERROR && ok;
}

std::vector<uint8_t> palette_library() {
  std::vector<uint8_t> bytes(768);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 64);
  return bytes;
}

// Child mode: the whole editor in `dir`, importing NAME.gif when a name is
// given; prints the import's own time in milliseconds.
int run_editor_child(const fs::path& dir, const std::string& name) {
  auto screen = std::make_unique<mox::Screen>();
  mox::Script script;
  if (!name.empty()) script.press('L').press('Y').type(name).press(mox::key::kEnter);
  const int enter_pass = static_cast<int>(script.passes().size()) - 1;
  mox::ScriptedBackend backend(script);
  Clock::time_point started{};
  double import_ms = 0;
  backend.on_pass = [&](int pass) {
    if (pass == enter_pass) started = Clock::now();
    if (pass == enter_pass + 1 && import_ms == 0) import_ms = ms_since(started);
  };
  mox::Files files(dir);
  mox::EditEdition edition;
  mox::Editor editor(*screen, backend, files, edition);
  const int status = mox::run_editor(editor, "");
  std::printf("%.3f\n", import_ms);
  return status;
}

struct Measure {
  double wall_ms = 0;
  long peak_kb = 0;
  std::string out;
  bool ok = false;
};

// Runs the program, keeps its output, and takes the kernel's figures.
Measure measure(const std::vector<std::string>& argv) {
  Measure m;
  int out[2];
  if (pipe(out) != 0) return m;
  const Clock::time_point t = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) m.out.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.wall_ms = ms_since(t);
  m.peak_kb = usage.ru_maxrss;
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return m;
}

Measure best_of(int repeats, const std::vector<std::string>& argv) {
  Measure best;
  for (int i = 0; i < repeats; ++i) {
    Measure m = measure(argv);
    if (!m.ok) return m;
    if (!best.ok || m.wall_ms < best.wall_ms) best = m;
  }
  return best;
}

bool is_image_magick() {
  std::FILE* p = popen((std::string(kImageMagick) + " -version 2>/dev/null").c_str(), "r");
  if (!p) return false;
  char line[256] = {};
  const bool found = std::fgets(line, sizeof line, p) &&
                     std::string(line).find("ImageMagick") != std::string::npos;
  pclose(p);
  return found;
}

double show_gif_ms(const fs::path& file, int repeats) {
  auto screen = std::make_unique<mox::Screen>();
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    screen->set_view(411, 151, 530, 270);
    const Clock::time_point t = Clock::now();
    const int status = mox::show_gif(*screen, mox::kModeReplace, 411, 151, file);
    best = std::min(best, ms_since(t));
    if (status != mox::kGifDrawn) std::printf("show_gif returned %d\n", status);
  }
  return best;
}

// giflib alone: the first image's rows decoded one after another into one
// buffer, nothing drawn. Returns the best time in milliseconds, or a
// negative value when giflib fails.
double bare_decode_ms(const fs::path& file, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const Clock::time_point t = Clock::now();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr) return -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    bool ok = DGifGetRecordType(gif, &type) != GIF_ERROR && type == IMAGE_DESC_RECORD_TYPE &&
              DGifGetImageDesc(gif) != GIF_ERROR;
    std::vector<GifPixelType> row(ok ? static_cast<size_t>(gif->Image.Width) : 0);
    for (int y = 0; ok && y < gif->Image.Height; ++y) {
      ok = DGifGetLine(gif, row.data(), gif->Image.Width) != GIF_ERROR;
    }
    DGifCloseFile(gif, &error);
    if (!ok) return -1;
    best = std::min(best, ms_since(t));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--editor") return run_editor_child(argv[2], argv[3]);
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string self = fs::canonical("/proc/self/exe").string();

  const fs::path dir = fs::temp_directory_path() / ("mox-gif-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    const auto lib = palette_library();
    std::ofstream(dir / "palettes.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(lib.data()), static_cast<std::streamsize>(lib.size()));
  }
  const fs::path big = dir / "BIG.gif", wide = dir / "WIDE.gif";
  if (!write_picture(big, kSide, kSide) || !write_picture(wide, kSide, 64)) {
    std::printf("cannot write the pictures\n");
    return 1;
  }
  std::printf("picture: %dx%d, %ld bytes (and %dx64, %ld bytes)\n", kSide, kSide,
              static_cast<long>(fs::file_size(big)), kSide, static_cast<long>(fs::file_size(wide)));
  const double shown_ms = show_gif_ms(big, repeats);
  const double bare_ms = bare_decode_ms(big, repeats);
  std::printf("show_gif alone:            %8.1f ms\n", shown_ms);
  std::printf("bare giflib decode:        %8.1f ms  (rows into one buffer; the limit)\n", bare_ms);

  const Measure none = best_of(repeats, {self, "--editor", dir.string(), ""});
  const Measure small = best_of(repeats, {self, "--editor", dir.string(), "WIDE"});
  const Measure ours = best_of(repeats, {self, "--editor", dir.string(), "BIG"});
  if (!none.ok || !small.ok || !ours.ok) {
    std::printf("the editor runs failed\n");
    return 1;
  }
  std::printf("editor run, no import:     %8.1f ms  peak %6ld KB\n", none.wall_ms, none.peak_kb);
  std::printf("editor run, 4096x64 gif:   %8.1f ms  peak %6ld KB  (import %.1f ms)\n",
              small.wall_ms, small.peak_kb, std::atof(small.out.c_str()));
  std::printf("editor run, 4096x4096 gif: %8.1f ms  peak %6ld KB  (import %.1f ms)\n", ours.wall_ms,
              ours.peak_kb, std::atof(ours.out.c_str()));
  const double import_ms = std::atof(ours.out.c_str());
  const bool near_limit = bare_ms > 0 && import_ms <= 1.3 * bare_ms;
  std::printf("import / bare decode:      %8.2f    (target at most 1.30: %s)\n",
              bare_ms > 0 ? import_ms / bare_ms : 0, near_limit ? "met" : "MISSED");
  char reference[96];
  std::snprintf(reference, sizeof reference, "bare decode %.1f", bare_ms);
  mox::bench::record_figure("GIF import 4096x4096", import_ms, "ms", "<= 1.3 x bare decode",
                            mox::bench::met(near_limit), reference);
  std::printf("import's own memory:       %+8ld KB over no import (%+ld KB over 4096x64)\n",
              ours.peak_kb - none.peak_kb, ours.peak_kb - small.peak_kb);

  if (!is_image_magick()) {
    std::printf("ImageMagick: %s is missing or is not ImageMagick; no comparison\n", kImageMagick);
  } else {
    const Measure magick = best_of(repeats, {kImageMagick, big.string(), "rgb:/dev/null"});
    if (!magick.ok) {
      std::printf("ImageMagick failed on the picture\n");
    } else {
      std::printf("ImageMagick convert:       %8.1f ms  peak %6ld KB\n", magick.wall_ms,
                  magick.peak_kb);
      std::printf("ratio editor/ImageMagick:  time %.2f  peak memory %.2f\n",
                  ours.wall_ms / magick.wall_ms,
                  static_cast<double>(ours.peak_kb) / static_cast<double>(magick.peak_kb));
      std::snprintf(reference, sizeof reference, "ImageMagick %.1f ms, %ld KB", magick.wall_ms,
                    magick.peak_kb);
      mox::bench::record_figure("GIF import, whole editor run", ours.wall_ms, "ms", "-", "-",
                                reference);
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
