#pragma once

// What the byte-level fuzz harnesses of moxtool's readers do with one input,
// as byte_cases.h does for the editors' readers; apart from it, as moxtool's
// formats and the screen cannot meet in one file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "formats/gif_colour_table.h"
#include "formats/palette_text.h"
#include "formats/png_read.h"
#include "formats/tsx.h"

namespace mox::fuzz {

[[noreturn]] inline void broken_tool_reader(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// Keeps values read only for the sanitizers' sake from being optimised away.
inline void tool_checksum(unsigned value) {
  static volatile unsigned sink = 0;
  sink = sink + value;
}

// moxtool's PNG reader: a picture within the bounds whose pixels are all
// there, or a reason.
inline void png_bytes_case(std::span<const uint8_t> input) {
  const PngReadResult r = read_png(input);
  if (!r.ok) {
    if (r.error.empty()) broken_tool_reader("a PNG refused without a reason");
    return;
  }
  const Picture& p = r.picture;
  if (p.width <= 0 || p.height <= 0 || p.width > kPngMaxSide || p.height > kPngMaxSide ||
      static_cast<size_t>(p.width) * static_cast<size_t>(p.height) > kPngMaxPixels) {
    broken_tool_reader("a PNG beyond the bounds read");
  }
  const size_t pixels = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  if (p.pixels.size() != (p.indexed ? pixels : 4 * pixels))
    broken_tool_reader("a PNG's pixels cut");
  if (p.indexed ? p.palette.size() > 256 : !p.palette.empty())
    broken_tool_reader("a PNG's palette odd");
  // The corners, read as the tool reads pixels.
  tool_checksum(p.colour_at(0, 0).a + p.colour_at(p.width - 1, p.height - 1).a);
}

// moxtool's palette file readers, each on the input as text: at most 256
// colours or a reason, and what a reader takes its writer writes back the
// same; a GIF's colour table from the same bytes, and the file's kind.
inline void palette_text_bytes_case(std::span<const uint8_t> input) {
  const GifColourTable gif = read_gif_colour_table(input);
  if (gif.ok && (gif.colours.empty() || gif.colours.size() > 256)) {
    broken_tool_reader("a GIF colour table of no size a GIF can give");
  }
  if (!gif.ok && gif.error.empty()) broken_tool_reader("a GIF refused without a reason");
  tool_checksum(static_cast<unsigned>(palette_file_kind(".hex", input)));
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  struct Format {
    PaletteTextResult (*read)(std::string_view);
    std::string (*write)(std::span<const Rgb8>);
  };
  const Format formats[] = {
      {read_gpl, [](std::span<const Rgb8> c) { return write_gpl(c, "fuzz"); }},
      {read_jasc_pal, write_jasc_pal},
      {read_hex_palette, write_hex_palette},
  };
  for (const Format& f : formats) {
    const PaletteTextResult r = f.read(text);
    if (!r.ok) {
      if (r.error.empty()) broken_tool_reader("a palette file refused without a reason");
      continue;
    }
    if (r.colours.size() > kMaxPaletteFileColours)
      broken_tool_reader("more than 256 colours taken");
    if (r.colours.empty()) continue;
    const PaletteTextResult again = f.read(f.write(r.colours));
    if (!again.ok || again.colours != r.colours) {
      broken_tool_reader("a palette file's colours do not write back the same");
    }
  }
}

// moxtool's tileset reader on the input as text; what it reads its writer
// writes back the same.
inline void tsx_bytes_case(std::span<const uint8_t> input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const TsxReadResult r = read_tsx(text);
  if (!r.ok) {
    if (r.error.empty()) broken_tool_reader("a tileset refused without a reason");
    return;
  }
  const TsxReadResult again = read_tsx(write_tsx(r.tileset));
  const Tileset& a = r.tileset;
  const Tileset& b = again.tileset;
  auto same_tiles = [&] {
    if (a.tiles.size() != b.tiles.size()) return false;
    for (size_t k = 0; k < a.tiles.size(); ++k) {
      if (a.tiles[k].id != b.tiles[k].id || a.tiles[k].name != b.tiles[k].name ||
          a.tiles[k].palette != b.tiles[k].palette) {
        return false;
      }
    }
    return true;
  };
  if (!again.ok || a.name != b.name || a.tile_width != b.tile_width ||
      a.tile_height != b.tile_height || a.spacing != b.spacing || a.margin != b.margin ||
      a.tile_count != b.tile_count || a.columns != b.columns || a.image_source != b.image_source ||
      a.image_width != b.image_width || a.image_height != b.image_height || !same_tiles()) {
    broken_tool_reader("a tileset does not write back the same");
  }
}

}  // namespace mox::fuzz
