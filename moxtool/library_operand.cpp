/*
 * Turns a command-line word into the path, shown name and kind the commands work with. A word
 * without '/' or '.' is looked up as a tile in the working directory; any other word is a path,
 * and its kind comes from --as or else from the end of its file name.
 */
#include "moxtool/library_operand.h"

#include "formats/tile_file.h"
#include "moxtool/errors.h"
#include "moxtool/tiles.h"

namespace mox::tool {

namespace {

// A tile name holds neither '/' nor '.'.
bool is_tile_name(const std::string& word) {
  return word.find_first_of("/.") == std::string::npos;
}

}  // namespace

std::optional<LibraryKind> kind_told(const std::string& word) {
  if (is_tile_name(word)) return LibraryKind::Tile;
  return kind_of_file(std::filesystem::path(word).filename().string());
}

LibraryOperand library_operand(const Tool& tool, const std::string& word,
                               std::optional<LibraryKind> as) {
  if (is_tile_name(word)) {
    const std::string name = checked_tile_name(word);
    const std::string file = find_tile_file(tool.files, name);
    // --as tile beside a tile name is accepted though it adds nothing; another kind contradicts
    // the word and is refused.
    if (as && *as != LibraryKind::Tile) {
      throw UsageError("'" + printable(word) + "' is a tile name, not " + kind_name(*as));
    }
    return {tool.files.path(file), file, name, LibraryKind::Tile};
  }
  LibraryOperand o;
  o.path = tool.user_path(word);
  o.shown = tool.shown(o.path);
  o.name = printable(o.path.stem().string());
  // --as goes before the file name, so GRASS.mox given with --as palettes is taken as a palette
  // library.
  const std::optional<LibraryKind> kind = as ? as : kind_of_file(o.path.filename().string());
  if (!kind) {
    throw UsageError(printable(word) +
                     ": cannot tell what it holds from its name; --as tile, palettes or "
                     "catalogue tells");
  }
  o.kind = *kind;
  return o;
}

std::optional<LibraryKind> kind_option(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::optional<LibraryKind> kind = kind_of_word(*value);
  if (!kind)
    throw UsageError("--as takes tile, palettes or catalogue, not '" + printable(*value) + "'");
  return kind;
}

}  // namespace mox::tool
