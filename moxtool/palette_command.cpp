/*
 * Moves one palette between the library and a palette file. Export reads palette N, picks the
 * format from the extension of -o and writes text through write_output or a swatch picture through
 * OutputFile. Import goes the other way: read_palette_file reduces each supported format to a list
 * of eight-bit colours, which palette_import rounds to six bits and lays over the palette's first
 * entries. The old palette is kept as a version before the new one is written. Both directions
 * check their arguments before they touch the library.
 */
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "formats/gif_colour_table.h"
#include "formats/palette_library.h"
#include "formats/palette_text.h"
#include "formats/png_read.h"
#include "formats/png_write.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "FILE",
     "the palette file; its extension picks the format\n"
     "(- for the standard output, as .hex)"},
    {"--force", nullptr,
     "import: replace a palette that is in the library already;\n"
     "export: replace a read-only palette file too"},
    {"-q", nullptr, "no line about what was written"},
    {"--table", nullptr,
     "import: an indexed PNG's own colour table, in index\n"
     "order, instead of its pixels as swatches"},
};

// The formats export can write, told by the extension alone. Import uses PaletteFileKind instead,
// where the content counts too and GIF is known.
enum class Format { Gpl, Pal, Hex, Png };

// A palette holds three bytes a colour: red, green and blue.
constexpr size_t kColoursPerPalette = kPaletteBytes / 3;

Format format_of(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The character goes in as unsigned char because tolower is undefined for negative values other
  // than EOF, which a plain char outside ASCII may give. FILE.PNG thus counts as .png.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".gpl") return Format::Gpl;
  if (ext == ".pal") return Format::Pal;
  if (ext == ".hex") return Format::Hex;
  if (ext == ".png") return Format::Png;
  throw UsageError(path.string() + ": the extension must be .gpl, .pal, .hex or .png");
}

std::string as_text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Draws one pixel for each colour, its value being the colour's index: row 2, column 3 holds 16 *
// 2 + 3 = 35. Read back by swatch_colours, the picture gives the colours in the same order. An
// error while drawing leaves before commit(), so a target that is a file is not replaced.
void write_swatches(const std::filesystem::path& target, const Colours& colours, bool force) {
  OutputFile out(target, force);
  try {
    PngWriter png(out.file(), 16, 16, colours);
    uint8_t row[16];
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) row[x] = static_cast<uint8_t>(16 * y + x);
      png.write_row(row);
    }
    png.finish();
  } catch (const std::runtime_error& e) {
    // The PNG writer's errors do not name the file, so they are thrown again with the target in
    // front.
    throw WorkError(target.string() + ": " + e.what());
  }
  out.commit();
}

// A picture of 16 by 16 equal swatches (colour 16r + c in row r, column c,
// taken from the swatch's middle), or a single row of up to 256 pixels.
std::vector<Rgb8> swatch_colours(const Picture& p, const std::filesystem::path& path) {
  std::vector<Rgb8> colours;
  const auto add = [&](int x, int y) {
    // Transparency is dropped, as a palette entry has only red, green and blue.
    const Rgba8 c = p.colour_at(x, y);
    colours.push_back({c.r, c.g, c.b});
  };
  // A single row gives as many colours as it has pixels, so it can fill just the start of a
  // palette; the swatch form below gives 256.
  if (p.height == 1 && p.width <= 256) {
    for (int x = 0; x < p.width; ++x) add(x, 0);
  } else if (p.width % 16 == 0 && p.height % 16 == 0) {
    // For a 64 by 64 picture w and h are 4, and the swatch in row 2, column 3 is sampled at x = 3
    // * 4 + 2 = 14, y = 2 * 4 + 2 = 10, giving colour 35. With swatches of one pixel w / 2 is 0
    // and the pixel itself is taken.
    const int w = p.width / 16;
    const int h = p.height / 16;
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) add(c * w + w / 2, r * h + h / 2);
    }
  } else {
    throw WorkError(path.string() + ": a palette picture is 16 by 16 equal swatches or one row " +
                    "of up to 256 pixels, not " + std::to_string(p.width) + " by " +
                    std::to_string(p.height));
  }
  return colours;
}

// The colours a palette file holds, and what they are to the user.
struct PaletteFileColours {
  std::vector<Rgb8> colours;
  const char* from = "";  // after the file's name: "" or "'s colour table"
};

// An indexed PNG's colour table (PLTE) in index order.
std::vector<Rgb8> png_table(const Picture& p, const std::filesystem::path& path) {
  // A PNG can carry a palette without being indexed, as a suggestion for display, so both
  // conditions are asked for.
  if (!p.indexed || p.palette.empty()) {
    throw WorkError(path.string() +
                    ": --table takes an indexed PNG's colour table, and this PNG has none");
  }
  std::vector<Rgb8> colours;
  for (const Rgba8& c : p.palette) colours.push_back({c.r, c.g, c.b});
  return colours;
}

// The colours of a palette file, whose kind its content and its extension
// tell (palette_file_kind).
PaletteFileColours read_palette_file(const std::filesystem::path& path, bool table) {
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  const PaletteFileKind kind = palette_file_kind(path.extension().string(), bytes);
  // A GIF may have --table too, though it changes nothing there: a GIF gives its colour table
  // either way.
  if (table && kind != PaletteFileKind::Png && kind != PaletteFileKind::Gif) {
    throw WorkError(path.string() + ": --table takes the colour table of an indexed PNG");
  }
  PaletteTextResult r;
  const std::string text = as_text(bytes);
  switch (kind) {
    case PaletteFileKind::Png: {
      const PngReadResult png = read_png(bytes);
      if (!png.ok) throw WorkError(path.string() + ": " + png.error);
      // With --table the picture's size does not matter, since swatch_colours, which checks it, is
      // not called.
      if (table) return {png_table(png.picture, path), "'s colour table"};
      return {swatch_colours(png.picture, path), ""};
    }
    case PaletteFileKind::Gif: {
      const GifColourTable gif = read_gif_colour_table(bytes);
      if (!gif.ok) throw WorkError(path.string() + ": " + gif.error);
      return {gif.colours, "'s colour table"};
    }
    case PaletteFileKind::Gpl:
      r = read_gpl(text);
      break;
    case PaletteFileKind::JascPal:
      r = read_jasc_pal(text);
      break;
    case PaletteFileKind::Hex:
      r = read_hex_palette(text);
      break;
    case PaletteFileKind::None:
      throw WorkError(path.string() + ": " + unknown_palette_file(path.extension().string()));
  }
  // Only the text formats come down here; PNG and GIF have returned above. A text file that parses
  // but holds no colours is refused, as importing it would change nothing.
  if (!r.ok) throw WorkError(path.string() + ": " + r.error);
  if (r.colours.empty()) throw WorkError(path.string() + ": no colours in the file");
  return {r.colours, ""};
}

void palette_export(Tool& tool, const Arguments& a) {
  // The word export is itself words[0], so one argument makes two words; import below counts its
  // two arguments as three.
  if (a.words.size() != 2) throw UsageError("palette export needs a palette number");
  const int n =
      parse_number(a.words[1], kFirstPaletteNumber, kLastPaletteNumber, "the palette number");
  if (!a.value("-o")) throw UsageError("palette export needs -o FILE");
  const std::filesystem::path target = tool.user_path(*a.value("-o"));
  // A bare "-" has no extension to pick a format by, so a name ending in .hex stands in for it. An
  // unknown extension is refused here, before the palette is read.
  const Format format = format_of(*a.value("-o") == "-" ? "-.hex" : target);
  const Colours colours = shown_colours(read_palette(tool.files, n));
  std::string text;
  switch (format) {
    case Format::Png:
      write_swatches(target, colours, a.has("--force"));
      break;
    case Format::Gpl:
      text = write_gpl(colours, "Mox palette " + std::to_string(n));
      break;
    case Format::Pal:
      text = write_jasc_pal(colours);
      break;
    case Format::Hex:
      text = write_hex_palette(colours);
      break;
  }
  // A PNG has been written by write_swatches already; the text formats share this one write.
  if (format != Format::Png) {
    write_output(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                 a.has("--force"));
  }
  tool.wrote(tool.shown(target) + ": palette " + std::to_string(n),
             is_standard_output(*a.value("-o")));
}

void palette_import(Tool& tool, const Arguments& a) {
  if (a.words.size() != 3) throw UsageError("palette import needs a file and a palette number");
  if (a.has("-o")) throw UsageError("-o goes with palette export");
  const std::filesystem::path file = tool.user_path(a.words[1]);
  const int n =
      parse_number(a.words[2], kFirstPaletteNumber, kLastPaletteNumber, "the palette number");
  // Asked before the file is read, so that an import without --force stops early at a palette
  // already in the library.
  if (!a.has("--force") && palette_exists(tool.files, n)) {
    throw WorkError("palettes.dat: palette " + std::to_string(n) +
                    " is in the library already; --force replaces it");
  }
  const PaletteFileColours read = read_palette_file(file, a.has("--table"));
  const std::vector<Rgb8>& colours = read.colours;
  // A palette new to the library starts as zeros, and one already there starts from its present
  // colours, so entries past the file's end keep their values. A file of 16 colours sets bytes 0
  // to 47 and leaves the rest from byte 48 on.
  Palette palette{};
  if (palette_exists(tool.files, n)) palette = read_palette(tool.files, n);
  // The list must hold no more than kColoursPerPalette colours, as each takes three bytes: colour
  // 255 goes to bytes 765 to 767.
  for (size_t i = 0; i < colours.size(); ++i) {
    palette[3 * i] = eight_to_six(colours[i].r);
    palette[3 * i + 1] = eight_to_six(colours[i].g);
    palette[3 * i + 2] = eight_to_six(colours[i].b);
  }
  // The palette it replaces stays as a version (moxtool versions --palette).
  keep_palette_version(tool.files, n);
  // Has to come after the version is kept, or the version would hold the new colours instead of
  // the old.
  write_palette(tool.files, n, palette);
  std::ostream& report = tool.report();
  report << "palette " << n << ": " << colours.size()
         << (colours.size() == 1 ? " colour" : " colours") << " from " << file.string()
         << read.from;
  // For a file of 16 colours this reports 240 as they were; in a palette that is new to the
  // library those are zeros.
  if (colours.size() < kColoursPerPalette) {
    report << ", " << kColoursPerPalette - colours.size() << " as they were";
  }
  report << '\n';
}

void run_palette(Tool& tool, const Arguments& a) {
  if (a.words.empty()) throw UsageError("palette needs export or import");
  if (a.words[0] == "export") return palette_export(tool, a);
  if (a.words[0] == "import") return palette_import(tool, a);
  throw UsageError("palette needs export or import, not '" + a.words[0] + "'");
}

}  // namespace

const Command kPaletteCommand = {
    "palette",
    "export|import",
    "palettes as .gpl, .pal, .hex or .png files",
    "Usage: moxtool palette export N -o FILE.gpl|.pal|.hex|.png [--force] [-q]\n"
    "       moxtool palette import FILE N [--force] [--table]\n"
    "Writes palette N (1 to 100) of the library as a GIMP palette (.gpl), a\n"
    "JASC-PAL file (.pal), one hex colour a line (.hex) or a 16 by 16 swatch\n"
    "picture (.png), or reads such a file (up to 256 colours) into palette N.\n"
    "A GIF gives its colour table (the global one, else its first picture's),\n"
    "so that a GIF drawn elsewhere comes in with its own colours; a PNG gives\n"
    "its pixels as swatches, or with --table an indexed PNG's colour table.\n"
    "Each colour becomes the nearest of the library's six-bit values; colours\n"
    "past the file's keep their values; only palette N is written.\n",
    kOptions,
    run_palette};

}  // namespace mox::tool
