#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/colour_depth.h"

namespace mox {

// Palette files of other programs, in eight bits a component: GIMP's .gpl,
// Paint Shop Pro's JASC-PAL, and a hex colour a line (.hex). Readers take up
// to 256 colours and never throw on bad text.
constexpr size_t kMaxPaletteFileColours = 256;

struct PaletteTextResult {
  bool ok = false;
  std::string error;  // what is wrong with the text, with its line number
  std::vector<Rgb8> colours;
};

PaletteTextResult read_gpl(std::string_view text);
PaletteTextResult read_jasc_pal(std::string_view text);
PaletteTextResult read_hex_palette(std::string_view text);

std::string write_gpl(std::span<const Rgb8> colours, std::string_view name);
// With the CR LF line ends that Paint Shop Pro writes.
std::string write_jasc_pal(std::span<const Rgb8> colours);
std::string write_hex_palette(std::span<const Rgb8> colours);

}  // namespace mox
