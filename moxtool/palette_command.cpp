/*
 * Moves one palette between the library and a file. Export picks the format from the target's
 * extension, while import looks at the file's first bytes and ignores its name. Import also
 * narrows each channel from eight bits to six before it is stored. Both directions check the
 * arguments and read their source before they write.
 */
#include <algorithm>
#include <cctype>
#include <stdexcept>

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
    {"-o", "FILE", "the palette file; its extension picks the format"},
    {"--force", nullptr, "replace a palette that is in the library already"},
};

enum class Format { Gpl, Pal, Hex, Png };

Format format_of(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Lower case first, so that .PNG works as .png; the unsigned char matters because tolower is
  // undefined for most negative values.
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

void write_swatches(const std::filesystem::path& target, const Colours& colours) {
  // Sits outside the try, like commit(): their WorkError is a runtime_error too and names the
  // target already, so the catch would put the name in front twice.
  OutputFile out(target);
  try {
    PngWriter png(out.file(), 16, 16, colours);
    uint8_t row[16];
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) row[x] = static_cast<uint8_t>(16 * y + x);
      png.write_row(row);
    }
    png.finish();
  } catch (const std::runtime_error& e) {
    throw WorkError(target.string() + ": " + e.what());
  }
  out.commit();
}

// A picture of 16 by 16 equal swatches (colour 16r + c in row r, column c,
// taken from the swatch's middle), or a single row of up to 256 pixels.
std::vector<Rgb8> swatch_colours(const Picture& p, const std::filesystem::path& path) {
  std::vector<Rgb8> colours;
  const auto add = [&](int x, int y) {
    const Rgba8 c = p.colour_at(x, y);
    colours.push_back({c.r, c.g, c.b});
  };
  // Tested first, as a height of 1 is never a multiple of 16. Fewer than 256 pixels give fewer
  // colours.
  if (p.height == 1 && p.width <= 256) {
    for (int x = 0; x < p.width; ++x) add(x, 0);
  } else if (p.width % 16 == 0 && p.height % 16 == 0) {
    const int w = p.width / 16;
    const int h = p.height / 16;
    for (int r = 0; r < 16; ++r) {
      // In a 160 by 160 picture w is 10, so row 2, column 3 is read at 35,25; in a 16 by 16 one
      // the middle offset is 0.
      for (int c = 0; c < 16; ++c) add(c * w + w / 2, r * h + h / 2);
    }
  } else {
    throw WorkError(path.string() + ": a palette picture is 16 by 16 equal swatches or one row " +
                    "of up to 256 pixels, not " + std::to_string(p.width) + " by " +
                    std::to_string(p.height));
  }
  return colours;
}

// The colours of a palette file, whose kind is known by its first bytes.
std::vector<Rgb8> read_palette_file(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = read_user_file(path, size_t{64} << 20);
  const std::string text = as_text(bytes);
  if (text.starts_with("\x89PNG")) {
    const PngReadResult png = read_png(bytes);
    if (!png.ok) throw WorkError(path.string() + ": " + png.error);
    return swatch_colours(png.picture, path);
  }
  // Searched within 16 bytes and not just at the start, so a three-byte UTF-8 mark before GIMP
  // Palette still fits: 3 + 12 = 15.
  const std::string start = text.substr(0, 16);
  PaletteTextResult r;
  if (start.find("GIMP Palette") != std::string::npos) {
    r = read_gpl(text);
  } else if (start.find("JASC-PAL") != std::string::npos) {
    r = read_jasc_pal(text);
  } else {
    // Whatever carries neither of the two names lands here and is left to this reader to accept or
    // refuse.
    r = read_hex_palette(text);
  }
  if (!r.ok) throw WorkError(path.string() + ": " + r.error);
  return r.colours;
}

void palette_export(Tool& tool, const Arguments& a) {
  if (a.words.size() != 2) throw UsageError("palette export needs a palette number");
  // Both subcommands share one option table, so the parser lets the other's options through and
  // each subcommand refuses them itself.
  if (a.has("--force")) throw UsageError("--force goes with palette import");
  const int n =
      parse_number(a.words[1], kFirstPaletteNumber, kLastPaletteNumber, "the palette number");
  if (!a.value("-o")) throw UsageError("palette export needs -o FILE");
  const std::filesystem::path target = tool.user_path(*a.value("-o"));
  const Format format = format_of(target);
  const Colours colours = shown_colours(read_palette(tool.files, n));
  std::string text;
  switch (format) {
    case Format::Png:
      write_swatches(target, colours);
      // The swatches are on the disk by now; the text formats share the write below the switch.
      return;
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
  write_output(target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void palette_import(Tool& tool, const Arguments& a) {
  if (a.words.size() != 3) throw UsageError("palette import needs a file and a palette number");
  if (a.has("-o")) throw UsageError("-o goes with palette export");
  const std::filesystem::path file = tool.user_path(a.words[1]);
  const int n =
      parse_number(a.words[2], kFirstPaletteNumber, kLastPaletteNumber, "the palette number");
  if (!a.has("--force") && palette_exists(tool.files, n)) {
    throw WorkError("palettes.dat: palette " + std::to_string(n) +
                    " is in the library already; --force replaces it");
  }
  // Read in full before the library is touched, so a bad file leaves palette N as it was.
  const std::vector<Rgb8> colours = read_palette_file(file);
  Palette palette{};
  // A short file changes only the front: 16 colours set bytes 0 to 47 and the rest stay. With no
  // palette N yet, the rest are zero.
  if (palette_exists(tool.files, n)) palette = read_palette(tool.files, n);
  for (size_t i = 0; i < colours.size(); ++i) {
    palette[3 * i] = eight_to_six(colours[i].r);
    palette[3 * i + 1] = eight_to_six(colours[i].g);
    palette[3 * i + 2] = eight_to_six(colours[i].b);
  }
  // The palette it replaces stays as a version (moxtool versions --palette).
  keep_palette_version(tool.files, n);
  write_palette(tool.files, n, palette);
  tool.out << "palette " << n << ": " << colours.size()
           << (colours.size() == 1 ? " colour" : " colours") << " from " << file.string() << '\n';
}

// words[0] is the subcommand, so its own arguments start at words[1], and the counts the two
// functions check include it.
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
    "Usage: moxtool palette export N -o FILE.gpl|.pal|.hex|.png\n"
    "       moxtool palette import FILE N [--force]\n"
    "Writes palette N (1 to 100) of the library as a GIMP palette (.gpl), a\n"
    "JASC-PAL file (.pal), one hex colour a line (.hex) or a 16 by 16 swatch\n"
    "picture (.png), or reads such a file (up to 256 colours) into palette N.\n"
    "Colours past the file's keep their values; only palette N is written.\n",
    kOptions,
    run_palette};

}  // namespace mox::tool
