/*
 * Turns one tile into a GIF of its colour cycling. The options are read and the picture's size
 * checked first, then the tile and its palette are loaded, and the output is opened last, so a bad
 * argument or an unreadable tile stops the command before the target is touched. The frames differ
 * only in their colours; the pixels are the same in each.
 */
#include <stdexcept>

#include "formats/gif_write.h"
#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/cycling_frames.h"
#include "moxtool/errors.h"
#include "moxtool/output_file.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"-o", "FILE", "the GIF (default NAME.gif)"},
    {"--repeat", "CxR", "the tile C times across and R times down (1 to 64)"},
    {"--scale", "K", "each pixel K by K pixels (1 to 64, default 1)"},
    {"--delay", "D", "the editor's cycle delay, 0 to 750 (default 150)"},
    {"--palette", "N", "this palette instead of the catalogued one"},
};

void run_animate(Tool& tool, const Arguments& a) {
  if (a.words.size() != 1) throw UsageError("animate needs one tile name");
  const std::string name = checked_tile_name(a.words[0]);
  const std::optional<int> palette = palette_option(a.value("--palette"));
  const int scale =
      a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale") : 1;
  const Repeat repeat =
      a.value("--repeat") ? parse_repeat(*a.value("--repeat"), kMaxRepeat, "--repeat") : Repeat{};
  const int delay = a.value("--delay")
                        ? parse_number(*a.value("--delay"), 0, kSlowestCycleDelay, "--delay")
                        : kStartCycleDelay;
  const int width = kTileSize * scale * repeat.columns;
  const int height = kTileSize * scale * repeat.rows;
  // GIF keeps each side in 16 bits, and scale and repeat can each be in range while their product
  // is not: at scale 64, 25 repeats give 64000 pixels, but 26 give 66560.
  if (width > 65535 || height > 65535) {
    throw UsageError("the GIF would be " + std::to_string(width) + " by " + std::to_string(height) +
                     " pixels; GIF allows 65535 a side");
  }

  const LoadedTile tile = load_tile(tool, read_catalogue(tool.files), name, palette);
  // The palette number comes from the loaded tile, not straight from the option, which may be
  // absent.
  const Colours colours = shown_colours(read_palette(tool.files, tile.palette));
  const bool cycling = uses_cycling_colour(tile.pixels);
  const std::vector<Colours> frames = cycling_frames(colours, cycling);
  const int hundredths = frame_hundredths(delay);

  const std::filesystem::path target = tool.user_path(a.value("-o").value_or(name + ".gif"));
  OutputFile out(target);
  try {
    // Rows are made as the writer asks for them, so the enlarged picture is not built here as a
    // whole. The callback gets no frame number because the indexes do not change between frames.
    write_gif(out.file(), width, height, frames, hundredths, [&](int y, uint8_t* row) {
      enlarged_row(tile.pixels, scale, repeat.columns, y, row);
    });
  } catch (const std::runtime_error& e) {
    // Rethrown as a WorkError to put the target's path before the writer's message. Either way the
    // commit below is skipped.
    throw WorkError(target.string() + ": " + e.what());
  }
  out.commit();
  if (cycling) {
    tool.out << name << ": " << frames.size() << " frames of " << hundredths << "/100 s, looping\n";
  } else {
    tool.out << name << " uses no cycling colour (102 to 127): the GIF is one still frame\n";
  }
}

}  // namespace

const Command kAnimateCommand = {
    "animate",
    "NAME",
    "a tile's colour cycling as an animated GIF",
    "Usage: moxtool animate NAME [-o FILE.gif] [--repeat C[xR]] [--scale K]\n"
    "                       [--delay D] [--palette N]\n"
    "Writes the tile's colour cycling as an animated GIF that loops: one frame\n"
    "for each step of colours 102 to 127, 26 in all, at the editor's pace.\n"
    "A tile without cycling colours gives a single frame.\n",
    kOptions,
    run_animate};

}  // namespace mox::tool
