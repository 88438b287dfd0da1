#include "moxtool/tool.h"

#include <algorithm>
#include <vector>

#include "moxtool/commands.h"
#include "moxtool/errors.h"

namespace mox::tool {

namespace {

const Command kCommands[] = {
    {"list", kListHelp, run_list},          {"export", kExportHelp, run_export},
    {"sheet", kSheetHelp, run_sheet},       {"import", kImportHelp, run_import},
    {"unsheet", kUnsheetHelp, run_unsheet}, {"palette", kPaletteHelp, run_palette},
    {"animate", kAnimateHelp, run_animate}, {"seams", kSeamsHelp, run_seams},
};

constexpr const char* kUsage =
    "Usage: moxtool [-C DIR] COMMAND [OPTIONS] ARGS\n"
    "Moves tiles and palettes between the Mox editors' working directory and\n"
    "other programs: PNG pictures, Tiled tilesets, palette files, GIFs.\n"
    "\n"
    "Commands:\n"
    "  list                 the catalogue, with each tile file's state\n"
    "  export NAME...       tiles as indexed PNG pictures\n"
    "  sheet [NAME...]      tiles in one tileset picture, with a Tiled tileset\n"
    "  import FILE.png NAME a 40 by 40 picture as a catalogued tile\n"
    "  unsheet FILE.png     a tileset picture cut back into tiles\n"
    "  palette export|import  palettes as .gpl, .pal, .hex or .png files\n"
    "  animate NAME         a tile's colour cycling as an animated GIF\n"
    "  seams NAME [NEXT]    how much the seams stand out where tiles meet\n"
    "\n"
    "Options:\n"
    "  -C DIR     the working directory (default: the current one)\n"
    "  --help     this text; COMMAND --help tells about a command\n"
    "  --version  the program's version\n"
    "\n"
    "Exit status: 0 done, 1 the work failed, 2 a usage error.\n";

const Command* find_command(const std::string& name) {
  for (const Command& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

}  // namespace

std::filesystem::path Tool::user_path(const std::string& p) const {
  const std::filesystem::path path(p);
  return path.is_absolute() ? path : start_dir / path;
}

int run_moxtool(std::span<const std::string> args, const std::filesystem::path& start_dir,
                std::ostream& out, std::ostream& err) {
  std::filesystem::path dir = start_dir;
  size_t k = 0;
  try {
    while (k < args.size() && args[k].starts_with("-")) {
      const std::string& a = args[k];
      if (a == "--help" || a == "-h") {
        out << kUsage;
        return 0;
      }
      if (a == "--version") {
        out << "moxtool " << MOX_VERSION << "\n";
        return 0;
      }
      if (a == "-C" || (a.starts_with("-C") && a.size() > 2)) {
        std::string d = a.size() > 2 ? a.substr(2) : "";
        if (d.empty()) {
          if (k + 1 >= args.size()) throw UsageError("option -C needs a directory");
          d = args[++k];
        }
        dir = std::filesystem::path(d).is_absolute() ? std::filesystem::path(d) : start_dir / d;
        ++k;
        continue;
      }
      throw UsageError("unknown option " + a);
    }
    if (k >= args.size()) throw UsageError("no command given");
    const Command* command = find_command(args[k]);
    if (!command) throw UsageError("unknown command '" + args[k] + "'");
    const std::span<const std::string> rest = args.subspan(k + 1);
    const auto options_end = std::find(rest.begin(), rest.end(), "--");
    if (std::find(rest.begin(), options_end, "--help") != options_end) {
      out << command->help;
      return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      throw WorkError(dir.string() + ": no such working directory");
    }
    Tool tool{Files(dir), start_dir, out, err};
    command->run(tool, rest);
    return 0;
  } catch (const UsageError& e) {
    err << "moxtool: " << e.what() << "\n"
        << "Try 'moxtool --help' or 'moxtool COMMAND --help'.\n";
    return 2;
  } catch (const WorkError& e) {
    err << "moxtool: " << e.what() << "\n";
    return 1;
  } catch (const FileError& e) {
    err << "moxtool: " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "moxtool: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    // A file system query that failed in a way no check above foresaw.
    err << "moxtool: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace mox::tool
