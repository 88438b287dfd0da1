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

// The kinds of palette file there are, known by their content's first
// bytes where it has a mark of its own (a PNG, a GIF, "GIMP Palette",
// "JASC-PAL") and by the extension where it has none: hex text only as
// .hex. A file whose extension promises a kind its content does not show,
// and any other, is none.
enum class PaletteFileKind { Gpl, JascPal, Hex, Png, Gif, None };
PaletteFileKind palette_file_kind(std::string_view extension, std::span<const uint8_t> start);
// Why a file is none: what its extension promised, or the kinds known.
std::string unknown_palette_file(std::string_view extension);

std::string write_gpl(std::span<const Rgb8> colours, std::string_view name);
// With the CR LF line ends that Paint Shop Pro writes.
std::string write_jasc_pal(std::span<const Rgb8> colours);
std::string write_hex_palette(std::span<const Rgb8> colours);

}  // namespace mox
