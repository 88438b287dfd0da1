// Writes the palette library shipped with the editor: 100 palettes of 256 colours, each colour
// three six-bit components (red, green, blue, 0..63), 768 bytes a palette, no header.
//
// Every palette shares one layout, so a tile keeps its structure when the user steps through them:
//   0         black, the background of all text
//   1..23     a grey ramp, tinted by the theme, from near-black to white
//   24        the interface colour (text, frames, pointer), always light
//   25..101   seven material ramps of eleven shades, dark to light
//   102..127  the colour-cycling range: 26 colours that rotate without a visible seam
//   128..255  sixteen hue ramps of eight shades, dark to light
//
// The palettes come from twenty themes, each in five variants: palette n shows theme (n - 1) % 20
// in variant (n - 1) / 20, so stepping with "+" from palette 1 visits every theme in its first
// variant before the second.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "formats/palette_library.h"
#include "platform/palette.h"

namespace {

using mox::kInterfaceColour;
using mox::kPaletteBytes;
using mox::Palette;
constexpr int kPaletteCount = mox::kLastPaletteNumber;
constexpr int kGreyFirst = 1;
constexpr int kGreyCount = 23;
constexpr int kMaterialFirst = 25;
constexpr int kMaterialShades = 11;
constexpr int kCycleFirst = mox::kFirstCycledColour;
constexpr int kCycleCount = mox::kCycledColours;
constexpr int kHueFirst = 128;
constexpr int kHueRamps = 16;
constexpr int kHueShades = 8;

// Hue in degrees (any value, taken round the circle), saturation and value 0..1.
struct Hsv {
  double h, s, v;
};

struct Rgb6 {
  std::uint8_t r, g, b;
};

// A ramp is a hue at its full saturation; its shades run from dark to light.
struct Ramp {
  double hue, sat;
};

// The cycling range either runs once round the hue circle or goes from one colour to another
// and back, at an even pace both ways, so that the step from 127 to 102 is like every other.
struct Cycle {
  enum Kind { kCircle, kWave } kind;
  Hsv from, to;  // A circle starts at `from` and ignores `to`.
};

struct Theme {
  const char* name;
  Ramp tint;                      // Tint of the grey ramp.
  std::array<Ramp, 7> materials;  // Colours 25..101.
  double wheel_from, wheel_to;    // Hues of the sixteen ramps at 128..255.
  double wheel_sat;
  double dark, light;  // Value of the darkest and lightest shade of a ramp.
  Rgb6 interface;      // Colour 24.
  Cycle cycle;         // Colours 102..127.
  double turn;         // Hue turn of the theme's turned variant, in degrees.
};

constexpr double kFullWheel = 360.0 * 15 / 16;

// clang-format off
constexpr std::array<Theme, 20> kThemes{{
  {"general", {0, 0},
   {{{25, .45}, {28, .65}, {45, .35}, {80, .5}, {215, .25}, {6, .65}, {300, .35}}},
   0, kFullWheel, .85, .12, 1, {63, 61, 50},
   {Cycle::kCircle, {0, .55, .95}, {}}, 30},
  {"greys", {0, 0},
   {{{30, .12}, {210, .12}, {120, .08}, {20, .2}, {230, .2}, {0, 0}, {280, .1}}},
   0, kFullWheel, .15, .05, 1, {58, 58, 58},
   {Cycle::kWave, {0, 0, .2}, {0, 0, .9}}, 180},
  {"earth", {30, .12},
   {{{15, .55}, {40, .7}, {25, .6}, {42, .35}, {20, .4}, {70, .45}, {35, .1}}},
   0, 80, .6, .1, .95, {63, 58, 44},
   {Cycle::kWave, {20, .7, .3}, {45, .5, .9}}, 60},
  {"water", {210, .12},
   {{{225, .8}, {180, .6}, {170, .55}, {160, .35}, {205, .45}, {200, .15}, {140, .5}}},
   160, 260, .7, .12, 1, {52, 60, 63},
   {Cycle::kWave, {230, .85, .35}, {185, .3, 1}}, -60},
  {"fire", {20, .15},
   {{{5, .9}, {25, .95}, {45, .9}, {20, .08}, {15, .2}, {10, .85}, {30, .12}}},
   -15, 60, .9, .1, 1, {63, 63, 45},
   {Cycle::kWave, {0, 1, .35}, {55, .25, 1}}, 200},
  {"foliage", {100, .1},
   {{{110, .65}, {90, .7}, {150, .5}, {75, .5}, {28, .45}, {65, .25}, {130, .6}}},
   50, 170, .65, .1, .95, {56, 63, 48},
   {Cycle::kWave, {120, .7, .3}, {80, .5, .9}}, -60},
  {"pastel", {280, .08},
   {{{20, .3}, {140, .3}, {270, .3}, {205, .3}, {55, .35}, {345, .3}, {300, .2}}},
   0, kFullWheel, .35, .45, 1, {63, 63, 63},
   {Cycle::kCircle, {0, .4, 1}, {}}, 90},
  {"sunset", {290, .15},
   {{{275, .6}, {320, .6}, {10, .65}, {30, .8}, {45, .7}, {245, .6}, {340, .3}}},
   240, 400, .75, .1, 1, {63, 56, 40},
   {Cycle::kWave, {300, .7, .4}, {395, .65, 1}}, 150},
  {"metal", {210, .06},
   {{{45, .7}, {20, .65}, {35, .5}, {210, .12}, {0, 0}, {52, .5}, {165, .35}}},
   0, kFullWheel, .2, .08, 1, {60, 60, 63},
   {Cycle::kWave, {220, .12, .35}, {220, .02, 1}}, 180},
  {"neon", {270, .2},
   {{{320, 1}, {200, 1}, {95, 1}, {275, 1}, {25, 1}, {180, 1}, {58, 1}}},
   0, kFullWheel, 1, .1, 1, {50, 63, 63},
   {Cycle::kCircle, {300, .55, 1}, {}}, 60},
  {"night", {230, .2},
   {{{230, .7}, {265, .5}, {190, .4}, {45, .7}, {150, .3}, {220, .2}, {330, .3}}},
   180, 300, .6, .05, .8, {48, 56, 63},
   {Cycle::kWave, {235, .8, .15}, {220, .25, .85}}, 90},
  {"skin", {25, .12},
   {{{25, .25}, {22, .35}, {28, .45}, {35, .4}, {22, .55}, {18, .5}, {10, .35}}},
   0, 50, .5, .1, 1, {63, 60, 52},
   {Cycle::kWave, {10, .5, .55}, {25, .3, .95}}, 120},
  {"autumn", {30, .15},
   {{{355, .75}, {15, .8}, {28, .9}, {45, .8}, {65, .55}, {25, .5}, {320, .4}}},
   -20, 70, .75, .1, .95, {63, 58, 40},
   {Cycle::kWave, {0, .8, .4}, {45, .75, .95}}, 50},
  {"ice", {200, .1},
   {{{195, .4}, {210, .2}, {185, .3}, {220, .6}, {0, 0}, {150, .4}, {250, .25}}},
   150, 270, .4, .3, 1, {60, 63, 63},
   {Cycle::kWave, {215, .55, .5}, {190, .1, 1}}, 120},
  {"desert", {35, .15},
   {{{40, .4}, {30, .5}, {15, .6}, {25, .45}, {100, .4}, {205, .45}, {70, .2}}},
   10, 70, .5, .2, 1, {63, 61, 48},
   {Cycle::kWave, {30, .5, .6}, {45, .25, 1}}, -30},
  {"jewel", {270, .15},
   {{{350, .85}, {145, .85}, {225, .85}, {280, .7}, {40, .85}, {5, .7}, {180, .55}}},
   0, kFullWheel, .9, .06, .9, {63, 60, 63},
   {Cycle::kCircle, {0, .6, .85}, {}}, 45},
  {"sepia", {30, .35},
   {{{25, .5}, {30, .4}, {35, .3}, {28, .2}, {32, .6}, {20, .35}, {40, .15}}},
   15, 45, .35, .05, 1, {63, 60, 50},
   {Cycle::kWave, {30, .5, .2}, {35, .2, .9}}, 180},
  {"candy", {330, .1},
   {{{330, .5}, {150, .45}, {55, .55}, {280, .45}, {30, .6}, {195, .45}, {355, .7}}},
   0, kFullWheel, .55, .35, 1, {63, 63, 63},
   {Cycle::kCircle, {330, .45, 1}, {}}, 60},
  {"toxic", {100, .2},
   {{{90, 1}, {70, .6}, {110, .9}, {285, .7}, {20, .6}, {60, .9}, {150, .4}}},
   40, 160, .85, .08, 1, {52, 63, 40},
   {Cycle::kWave, {110, .9, .3}, {75, .7, 1}}, 180},
  {"space", {260, .15},
   {{{275, .7}, {320, .6}, {215, .4}, {245, .6}, {45, .4}, {180, .5}, {10, .6}}},
   180, 340, .65, .04, .95, {56, 60, 63},
   {Cycle::kCircle, {180, .5, .9}, {}}, -90},
}};
// clang-format on

// A variant changes a whole theme: hue turn (as a share of the theme's own turn), saturation
// scale, a value shift and scale, and an S-curve for contrast.
struct Variant {
  const char* name;
  double turn, sat, lift, scale, contrast;
};

constexpr std::array<Variant, 5> kVariants{{
    {"plain", 0, 1, 0, 1, 0},
    {"dim", 0, 1.05, 0, .72, 0},
    {"soft", 0, .75, .28, .72, 0},
    {"vivid", 0, 1.2, 0, 1, .5},
    {"turned", 1, 1, 0, 1, 0},
}};

double clamp01(double x) {
  return std::clamp(x, 0.0, 1.0);
}

std::uint8_t six_bit(double x) {
  return static_cast<std::uint8_t>(std::lround(clamp01(x) * 63));
}

// Standard hexcone conversion.
std::array<double, 3> hsv_to_rgb(Hsv c) {
  double h = std::fmod(c.h, 360.0);
  if (h < 0) h += 360.0;
  const double sector = h / 60.0;
  const int i = static_cast<int>(sector) % 6;
  const double f = sector - std::floor(sector);
  const double p = c.v * (1 - c.s);
  const double q = c.v * (1 - c.s * f);
  const double t = c.v * (1 - c.s * (1 - f));
  switch (i) {
    case 0:
      return {c.v, t, p};
    case 1:
      return {q, c.v, p};
    case 2:
      return {p, c.v, t};
    case 3:
      return {p, q, c.v};
    case 4:
      return {t, p, c.v};
    default:
      return {c.v, p, q};
  }
}

// Moves hue h a share f of the short way round towards hue target.
double hue_toward(double h, double target, double f) {
  const double d = std::fmod(target - h + 540.0, 360.0) - 180.0;
  return h + d * f;
}

// Shade t (0 darkest, 1 lightest) of a ramp, the way pixel artists build ramps: shadows lean
// towards blue, highlights towards yellow and lose saturation on the way to white.
Hsv shade(Ramp r, double t, double dark, double light) {
  const double lean = 0.2;
  const double h = t < 0.5 ? hue_toward(r.hue, 250, lean * (1 - 2 * t))
                           : hue_toward(r.hue, 60, lean * (2 * t - 1));
  return {h, r.sat * (1 - 0.55 * t * t * t), dark + (light - dark) * t};
}

// Colour at phase p (0..1, once round) of the cycling range.
Hsv cycle_colour(const Cycle& c, double p) {
  if (c.kind == Cycle::kCircle) return {c.from.h + 360.0 * p, c.from.s, c.from.v};
  const double t = 1 - std::abs(1 - 2 * p);  // 0 -> 1 -> 0 at an even pace.
  return {c.from.h + (c.to.h - c.from.h) * t, c.from.s + (c.to.s - c.from.s) * t,
          c.from.v + (c.to.v - c.from.v) * t};
}

void put(Palette& pal, int index, Hsv c, const Theme& theme, const Variant& variant) {
  c.h += theme.turn * variant.turn;
  c.s = clamp01(c.s * variant.sat);
  double v = clamp01(c.v);
  const double smooth = v * v * (3 - 2 * v);
  v = variant.lift + variant.scale * (v + variant.contrast * (smooth - v));
  const auto rgb = hsv_to_rgb({c.h, c.s, clamp01(v)});
  for (int k = 0; k < 3; ++k) pal[3 * index + k] = six_bit(rgb[k]);
}

Palette make_palette(const Theme& theme, const Variant& variant) {
  Palette pal{};  // Colour 0 stays black.
  for (int i = 0; i < kGreyCount; ++i) {
    const double v = (i + 1.0) / kGreyCount;
    put(pal, kGreyFirst + i, {theme.tint.hue, theme.tint.sat, v}, theme, variant);
  }
  pal[3 * kInterfaceColour] = theme.interface.r;
  pal[3 * kInterfaceColour + 1] = theme.interface.g;
  pal[3 * kInterfaceColour + 2] = theme.interface.b;
  for (int m = 0; m < static_cast<int>(theme.materials.size()); ++m) {
    for (int k = 0; k < kMaterialShades; ++k) {
      const double t = k / (kMaterialShades - 1.0);
      put(pal, kMaterialFirst + m * kMaterialShades + k,
          shade(theme.materials[m], t, theme.dark, theme.light), theme, variant);
    }
  }
  for (int k = 0; k < kCycleCount; ++k) {
    put(pal, kCycleFirst + k, cycle_colour(theme.cycle, static_cast<double>(k) / kCycleCount),
        theme, variant);
  }
  for (int w = 0; w < kHueRamps; ++w) {
    const double hue =
        theme.wheel_from + (theme.wheel_to - theme.wheel_from) * w / (kHueRamps - 1.0);
    for (int k = 0; k < kHueShades; ++k) {
      const double t = k / (kHueShades - 1.0);
      put(pal, kHueFirst + w * kHueShades + k,
          shade({hue, theme.wheel_sat}, t, theme.dark, theme.light), theme, variant);
    }
  }
  return pal;
}

std::vector<std::uint8_t> make_library() {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPaletteCount * kPaletteBytes);
  for (int n = 0; n < kPaletteCount; ++n) {
    const Theme& theme = kThemes[n % kThemes.size()];
    const Variant& variant = kVariants[n / kThemes.size()];
    const Palette pal = make_palette(theme, variant);
    bytes.insert(bytes.end(), pal.begin(), pal.end());
  }
  return bytes;
}

static_assert(kThemes.size() * kVariants.size() == kPaletteCount);

// Writes through a temporary file beside the target, so that a failed run never leaves a
// half-written library behind.
bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (out) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
  }
  if (!out) {
    const int reason = errno;
    std::fprintf(stderr, "make_palettes: cannot write %s: %s\n", temp.string().c_str(),
                 reason != 0 ? std::strerror(reason) : "write failed");
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::fprintf(stderr, "make_palettes: cannot rename %s to %s: %s\n", temp.string().c_str(),
                 path.string().c_str(), error.message().c_str());
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

void print_usage(std::FILE* to) {
  std::fprintf(to,
               "Usage: make_palettes OUTPUT_PATH\n"
               "Writes the default palette library (%d palettes of %zu bytes) to OUTPUT_PATH.\n",
               kPaletteCount, kPaletteBytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    print_usage(stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
    print_usage(stderr);
    return 2;
  }
  return write_file(argv[1], make_library()) ? 0 : 1;
}
