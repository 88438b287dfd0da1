/*
 * Settles how a command treats cycling colours, reads the pixels a picture replaces, and words
 * what changed. Whether there were earlier pixels steers both the decision to write and the
 * wording of the report.
 */
#include "moxtool/tile_intake.h"

#include "moxtool/errors.h"

namespace mox::tool {

namespace {

std::string pixels(long n) {
  return std::to_string(n) + (n == 1 ? " pixel" : " pixels");
}

}  // namespace

CyclingChoice cycling_choice(const Arguments& a) {
  if (a.has("--cycling") && a.has("--no-cycling")) {
    throw UsageError("--cycling and --no-cycling exclude each other");
  }
  // Keeping the picture's indexes leaves no freedom to move pixels off the cycling colours. With
  // --cycling it is allowed.
  if (a.has("--no-cycling") && a.has("--keep-indexes")) {
    throw UsageError(
        "--keep-indexes takes the picture's indexes as they are: not with --no-cycling");
  }
  if (a.has("--no-cycling")) return CyclingChoice::Avoid;
  return a.has("--cycling") ? CyclingChoice::Allow : CyclingChoice::Report;
}

std::optional<Tile> pixels_before(const Files& files, const std::string& name) {
  const TileRead r = read_tile(files, name);
  // A damaged file gives nullopt just as a missing one does.
  if (r.state != TileDecode::Ok) return std::nullopt;
  return r.pixels;
}

bool needs_writing(const Conversion& c, bool had_before) {
  return !had_before || c.moved > 0;
}

std::string intake_line(const std::string& name, int palette, const Conversion& c,
                        bool had_before) {
  std::string line = name + ": palette " + std::to_string(palette) + ", ";
  // Earlier pixels come first: the line then counts moved indexes, as in "A: palette 3, 1 pixel
  // changed index", and leaves out how the colours were matched.
  if (had_before) {
    line += pixels(c.moved) + " changed index";
  } else if (c.indexes_kept) {
    line += "the picture's colour indexes kept";
  } else {
    line += pixels(c.changed) + " changed colour to the palette's nearest";
  }
  if (c.transparent > 0)
    line += ", " + std::to_string(c.transparent) + " transparent ones became colour 0";
  if (c.new_cycling > 0) line += ", " + pixels(c.new_cycling) + " newly on cycling colours";
  return line;
}

void warn_about_cycling(const Tool& tool, long n, CyclingChoice choice) {
  if (n == 0 || choice != CyclingChoice::Report) return;
  tool.warn(pixels(n) +
            " landed on the cycling colours 102 to 127, which move when colour cycling "
            "runs; --no-cycling keeps new pixels off them, --cycling takes them without "
            "this warning");
}

}  // namespace mox::tool
