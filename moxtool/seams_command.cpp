/*
 * Measures how much the seams between tiles stand out, prints a line for each edge and fails when
 * an edge scores above the limit. run_seams loads every named tile once and works out its profile
 * from its Lab colours. Two profiles then give a figure for each direction, which goes to
 * show_edge for the output and to note for the running worst. A picture is drawn after the table,
 * and the limit is judged last, so both outputs are finished before the failure is thrown.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "moxtool/command_line.h"
#include "moxtool/commands.h"
#include "moxtool/errors.h"
#include "moxtool/seam_picture.h"
#include "moxtool/tile_png.h"
#include "moxtool/tiles.h"
#include "tile/seams.h"

namespace mox::tool {

namespace {

const OptionRule kOptions[] = {
    {"--pairs", nullptr,
     "both edges of every pair of the names, each with itself\n"
     "too (no names: every catalogued tile)"},
    {"--tsv", nullptr,
     "tab-separated fields for scripts: first, second, edge,\n"
     "score, over"},
    {"--png", "FILE",
     "the tile 3 by 3 times, or NAME|NEXT and NAME over NEXT,\n"
     "enlarged, with the pixels counted in `over` framed,\n"
     "wherever in the tile the boundary lies (- for the standard\n"
     "output: the table then goes to the error stream)"},
    {"--scale", "K", "the picture's pixels a tile pixel (1 to 64, default 8)"},
    {"--max", "S", "the highest score that passes (default 2.0)"},
    {"--palette", "N", "all tiles in this palette, not their catalogued ones"},
};

// These two defaults are also spelled out in the option texts above and have to be changed
// together with them.
constexpr double kDefaultMax = 2.0;
constexpr int kDefaultScale = 8;

struct SeamTile {
  LoadedTile tile;
  SeamProfile profile;
  std::string shown;  // the name as the terminal shows it
};

// A decimal such as 2, 1.5 or .75, from 0 to 1000.
// (strtod on the checked text: the browser's library has no from_chars for
// floating point; the program never sets a locale, so '.' is the point.)
bool is_fixed_decimal(const std::string& text) {
  // A leading minus is let through here, so that "-1" counts as a number and is then turned down
  // by the range check in parse_decimal.
  const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t point = text.find('.', start);
  // Joins the digits on both sides of the first point: "1.5" gives "15", ".75" gives "75". A lone
  // "." gives nothing and fails. In "1.2.3" the second point stays in the text and fails the digit
  // test, as do the letters of "1e3", "0x10" or "inf", which strtod alone would accept.
  const std::string digits = text.substr(start, point == text.npos ? text.npos : point - start) +
                             (point == text.npos ? "" : text.substr(point + 1));
  return !digits.empty() && digits.find_first_not_of("0123456789") == digits.npos;
}

double parse_decimal(const std::string& text, const std::string& what) {
  // Text that is not a plain decimal becomes -1, which is out of range, so one check and one
  // message serve both cases.
  const double v = is_fixed_decimal(text) ? std::strtod(text.c_str(), nullptr) : -1;
  if (!(v >= 0 && v <= 1000)) {
    throw UsageError(what + " must be a number from 0 to 1000, not '" + printable(text) + "'");
  }
  return v;
}

// Output lines gathered and written in large pieces: a million pairs make
// two million lines.
class Lines {
 public:
  explicit Lines(std::ostream& out) : out_(out) {}
  // Whatever is still in the buffer goes out here, so the stream must outlive the object, and the
  // output is complete only after its scope ends.
  ~Lines() { flush(); }
  Lines(const Lines&) = delete;
  Lines& operator=(const Lines&) = delete;

  void text(std::string_view t) { buffer_ += t; }
  // Fills up with spaces on the right; text longer than the width is kept whole.
  void padded(std::string_view t, size_t width) {
    buffer_ += t;
    if (t.size() < width) buffer_.append(width - t.size(), ' ');
  }
  // Aligned to the right: 1.5 with 2 decimals and width 7 becomes "1.50" after three spaces. Width
  // 0 adds none.
  void number(double v, int decimals, size_t width = 0) {
    char digits[32];
    const int written = std::snprintf(digits, sizeof digits, "%.*f", decimals, v);
    // snprintf returns the length the text would have needed, or a negative value on failure. The
    // clamp to 0 to 31 keeps the append inside what `digits` can hold.
    const size_t n = std::min(sizeof digits - 1, static_cast<size_t>(std::max(written, 0)));
    if (n < width) buffer_.append(width - n, ' ');
    buffer_.append(digits, n);
  }
  void end_line() {
    buffer_ += '\n';
    // Checked only at the end of a line, so the buffer may pass 65536 bytes by part of a line
    // before it is written.
    if (buffer_.size() > (1u << 16)) flush();
  }
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  std::ostream& out_;
  std::string buffer_;
};

// Running totals over all edges. The score starts below any real one, so that the first edge sets
// `where` even if it scores 0.
struct Worst {
  int edges = 0;
  int above = 0;
  double score = -1;
  std::string where;
};

// The tab-separated form gives the score with three decimals and no padding, the table with two in
// fixed columns. The widths here have to match the heading that run_seams prints.
void show_edge(Lines& lines, bool tsv, const SeamTile& a, const SeamTile& b, SeamEdge edge,
               const SeamFigure& f) {
  const char* edge_name = edge == SeamEdge::Across ? "across" : "down";
  if (tsv) {
    lines.text(a.shown);
    lines.text("\t");
    lines.text(b.shown);
    lines.text("\t");
    lines.text(edge_name);
    lines.text("\t");
    lines.number(f.score, 3);
    lines.text("\t");
    lines.number(f.over, 0);
  } else {
    lines.padded(a.shown, 10);
    lines.padded(b.shown, 10);
    lines.padded(edge_name, 6);
    lines.number(f.score, 2, 7);
    lines.number(f.over, 0, 6);
  }
  lines.end_line();
}

// Counts the edge and keeps it if it is the worst so far. Both comparisons are strict: a score
// equal to the limit passes, and of equal worst scores the first one met is named.
void note(Worst& worst, const SeamTile& a, const SeamTile& b, SeamEdge edge, const SeamFigure& f,
          double max) {
  ++worst.edges;
  if (f.score > max) ++worst.above;
  if (f.score > worst.score) {
    worst.score = f.score;
    worst.where = a.shown + (edge == SeamEdge::Across ? " across " : " down ") + b.shown;
  }
}

// Returns the names to measure, in the order given and with repeats kept. Names typed by the user
// are checked; with --pairs and no names the catalogue's own are taken. The refusals here come
// before any tile is loaded.
std::vector<std::string> seam_names(const Tool& tool, const Arguments& a, bool pairs) {
  std::vector<std::string> names;
  for (const std::string& w : a.words) names.push_back(checked_tile_name(w));
  if (pairs) {
    if (names.empty()) {
      for (const CatalogueEntry& e : required_catalogue(tool).entries) names.push_back(e.name);
      if (names.empty()) throw WorkError("moxidx.dat: the catalogue lists no tiles");
    }
    if (a.value("--png")) throw UsageError("--png draws one tile or one pair, not --pairs");
    return names;
  }
  if (names.empty() || names.size() > 2) {
    throw UsageError("seams needs one tile name, two, or --pairs");
  }
  return names;
}

// `tiles` and `colours` run in parallel, one set of colours per tile. The placed tiles point into
// both, so neither may change until the picture is written.
void draw_seams(const std::filesystem::path& target, const std::vector<SeamTile>& tiles,
                const std::vector<Colours>& colours, int scale) {
  std::vector<PlacedTile> placed;
  std::vector<MarkedSeam> seams;
  const SeamTile& a = tiles.front();
  const SeamTile& b = tiles.back();
  // The number of names decides, not whether they differ: the same name given twice is drawn as a
  // pair.
  if (tiles.size() == 1) {
    // The tile 3 by 3 times, the boundary that stands out marked in each
    // repeat; the wrap seam only where a repeat follows inside the picture.
    const SeamFigure& across = a.profile.across.repeat;
    const SeamFigure& down = a.profile.down.repeat;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        placed.push_back({&a.tile.pixels, &colours.front(), column, row});
        // With boundary 39 the seam is marked in columns 0 and 1, six places in all; with boundary
        // 12 it lies inside the tile and is marked in all nine.
        if (column < 2 || across.boundary < kSeamSide - 1) {
          seams.push_back({column, row, SeamEdge::Across, across.boundary, across.marked});
        }
        if (row < 2 || down.boundary < kSeamSide - 1) {
          seams.push_back({column, row, SeamEdge::Down, down.boundary, down.marked});
        }
      }
    }
    write_seam_picture(target, 3, 3, placed, seams, scale);
    return;
  }
  // NAME|NEXT at the left, NAME over NEXT at the right.
  placed = {{&a.tile.pixels, &colours.front(), 0, 0},
            {&b.tile.pixels, &colours.back(), 1, 0},
            {&a.tile.pixels, &colours.front(), 2, 0},
            {&b.tile.pixels, &colours.back(), 2, 1}};
  // The picture is 3 by 2 tiles, with the two places under the left pair empty. NEXT in column 1
  // also touches NAME in column 2, but that contact is not one of the measured edges and gets no
  // mark.
  const SeamFigure across = seam_figure(a.profile, b.profile, SeamEdge::Across);
  const SeamFigure down = seam_figure(a.profile, b.profile, SeamEdge::Down);
  seams = {{0, 0, SeamEdge::Across, across.boundary, across.marked},
           {2, 0, SeamEdge::Down, down.boundary, down.marked}};
  write_seam_picture(target, 3, 2, placed, seams, scale);
}

void run_seams(Tool& tool, const Arguments& a) {
  const bool pairs = a.has("--pairs");
  const bool tsv = a.has("--tsv");
  const std::optional<int> palette = palette_option(a.value("--palette"));
  const double max = a.value("--max") ? parse_decimal(*a.value("--max"), "--max") : kDefaultMax;
  const int scale = a.value("--scale") ? parse_number(*a.value("--scale"), 1, kMaxScale, "--scale")
                                       : kDefaultScale;
  const std::vector<std::string> names = seam_names(tool, a, pairs);

  const Catalogue catalogue = read_catalogue(tool.files);
  // Lab colours by palette number, so that a palette shared by many tiles is read and converted
  // once.
  std::map<int, LabColours> lab;
  std::vector<SeamTile> tiles;
  tiles.reserve(names.size());
  for (const std::string& name : names) {
    SeamTile t{load_tile(tool, catalogue, name, palette), {}, printable(name)};
    if (!lab.contains(t.tile.palette)) {
      lab[t.tile.palette] = lab_colours(read_palette(tool.files, t.tile.palette));
    }
    t.profile = seam_profile(t.tile.pixels, lab[t.tile.palette]);
    tiles.push_back(std::move(t));
  }

  Worst worst;
  {
    // The block around this object matters: its end flushes the gathered lines into the stream,
    // and only then does the flush below push them on. The --png value is passed because a picture
    // on the standard output sends the table to the error stream.
    Lines lines(tool.text_out(a.value("--png")));
    if (!tsv) lines.text("first     second    edge    score  over\n");
    const auto edges = [&](const SeamTile& first, const SeamTile& second) {
      for (const SeamEdge edge : {SeamEdge::Across, SeamEdge::Down}) {
        const SeamFigure f = seam_figure(first.profile, second.profile, edge);
        show_edge(lines, tsv, first, second, edge, f);
        note(worst, first, second, edge, f, max);
      }
    };
    if (pairs) {
      // All ordered pairs, each tile with itself included, since A beside B is a different edge
      // from B beside A. 3 names give 9 pairs and 18 edges.
      for (const SeamTile& first : tiles) {
        for (const SeamTile& second : tiles) edges(first, second);
      }
    } else {
      // With one name, front and back are the same tile, which is then measured against itself.
      edges(tiles.front(), tiles.back());
    }
  }
  tool.text_out(a.value("--png")).flush();

  if (a.value("--png")) {
    std::vector<Colours> colours;
    for (const SeamTile& t : tiles) {
      colours.push_back(shown_colours(read_palette(tool.files, t.tile.palette)));
    }
    draw_seams(tool.user_path(*a.value("--png")), tiles, colours, scale);
  }
  // The scores were compared unrounded, while the message shows two decimals, so 2.004 against a
  // limit of 2 is reported as 2.00 above 2.00.
  if (worst.above > 0) {
    char score[32];
    std::snprintf(score, sizeof score, "%.2f", worst.score);
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.2f", max);
    throw WorkError(std::to_string(worst.above) + " of " + std::to_string(worst.edges) +
                    " edges score above " + limit + "; the worst is " + worst.where + " at " +
                    score);
  }
}

}  // namespace

const Command kSeamsCommand = {
    "seams",
    "NAME [NEXT]",
    "how much the seams stand out where tiles meet",
    "Usage: moxtool seams NAME [NEXT] [--tsv] [--png FILE] [--scale K] [--max S]\n"
    "       moxtool seams --pairs [NAME...] [--tsv] [--max S]\n"
    "Measures how much the seams stand out where tiles meet. One tile: its\n"
    "repeat, the same wherever the tile is cut. Two: NAME's right edge against\n"
    "NEXT's left (across) and NAME's bottom against NEXT's top (down).\n"
    "Colours are compared in CIELAB. A boundary between two columns (or rows)\n"
    "jumps as far as its step goes beyond the steps beside it, and is judged\n"
    "against the other boundaries in the same direction: for one tile its\n"
    "boundary that stands out most against its other 39, for two tiles the\n"
    "edge against the boundaries inside both. A line drawn along the border\n"
    "shows inside too (into it and out of it), so it is no seam.\n"
    "  score  the boundary's mean jump over the largest mean jump of the\n"
    "         others: 1 is like them (those too smooth to see count as the\n"
    "         least difference an eye sees, 2.3)\n"
    "  over   how many of its 40 pixels jump more than twice as far as any\n"
    "         other boundary on the same line\n"
    "The exit status is 1 when an edge scores above the --max.\n",
    kOptions,
    run_seams};

}  // namespace mox::tool
