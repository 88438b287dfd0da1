#pragma once

#include <optional>
#include <string>

#include "moxtool/colour_match.h"
#include "moxtool/command_line.h"
#include "moxtool/tool.h"

namespace mox::tool {

// What import and unsheet share: the choice about the cycling colours, the
// tile file that a picture replaces, and the report of what changed.

// Colours 102 to 127 shimmer when cycling runs. New pixels that land there
// are counted and warned about (Report), taken without the warning
// (--cycling), or kept off them (--no-cycling).
enum class CyclingChoice { Report, Allow, Avoid };
CyclingChoice cycling_choice(const Arguments& a);

// The tile file's pixels when it is there and whole.
std::optional<Tile> pixels_before(const Files& files, const std::string& name);

// Whether the tile file is written: always for a new tile, else only when
// some pixel's index changed.
bool needs_writing(const Conversion& c, bool had_before);

// "NAME: palette P, ..." for a tile that changed, with what changed.
std::string intake_line(const std::string& name, int palette, const Conversion& c, bool had_before);

// The warning after a command whose new pixels landed on cycling colours.
void warn_about_cycling(const Tool& tool, long pixels, CyclingChoice choice);

}  // namespace mox::tool
