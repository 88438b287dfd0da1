/*
 * Sets up and takes down a scratch tree for the command-line tests and runs the tool inside the
 * test process. The constructor makes a unique root with a work and a start folder, and the
 * destructor removes it. run goes through run_in, which hands the tool string streams so that its
 * status and texts come back as one value. The byte helpers build tiles and catalogue records for
 * the setup and read files back for comparing.
 */
#include "tests/moxtool/tool_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "formats/catalogue.h"
#include "moxtool/tool.h"

namespace mox::test {

std::vector<std::string> listed_commands(const std::string& usage) {
  std::vector<std::string> names;
  // The 10 is the length of the heading with its newline, so reading starts at the first command's
  // line.
  std::istringstream lines(usage.substr(usage.find("Commands:\n") + 10));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    // Two columns of indent are skipped: in "  list  Shows" the next space is at 6, so 4
    // characters from 2 give "list".
    names.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return names;
}

Bytes read_bytes(const std::filesystem::path& p) {
  // A file that can't be opened reads as no bytes, which add_tile counts on for the first tile.
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Tile pattern_pixels(int seed) {
  Tile tile;
  // Seeds less than 256 apart differ at every pixel. With seed 1, index 41 gets (287 + 1 + 1) %
  // 256 = 33.
  for (size_t k = 0; k < tile.indexes.size(); ++k)
    tile.indexes[k] = static_cast<uint8_t>((k * 7 + k / 40 + seed) % 256);
  return tile;
}

Tile solid_pixels(uint8_t colour) {
  Tile tile;
  tile.indexes.fill(colour);
  return tile;
}

Bytes catalogue_bytes(const std::vector<std::pair<std::string, int>>& records) {
  Bytes all;
  for (const auto& [name, palette] : records) {
    Bytes r(name.begin(), name.end());
    // The name field is eight bytes: shorter names are padded with spaces, longer ones cut.
    r.resize(8, ' ');
    // The palette number goes low byte first, so 300 is stored as 44, 1.
    r.push_back(static_cast<uint8_t>(palette & 0xFF));
    r.push_back(static_cast<uint8_t>((palette >> 8) & 0xFF));
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

ToolTest::ToolTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "moxtool-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X's, so it needs the string's own writable buffer.
  root_ = ::mkdtemp(pattern.data());
  dir = root_ / "work";
  start = root_ / "start";
  std::filesystem::create_directory(dir);
  std::filesystem::create_directory(start);
  std::filesystem::copy_file(MOX_DEFAULT_PALETTES, dir / "palettes.dat");
}

ToolTest::~ToolTest() {
  // With an error code remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

Ran ToolTest::run(std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", dir.string()});
  return run_in(start, args);
}

Ran ToolTest::run_in(const std::filesystem::path& from, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Ran r;
  r.status = tool::run_moxtool(args, from, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

void ToolTest::add_tile(const std::string& name, const Tile& tile, int palette) {
  write_bytes(at(name + ".mox"), tile_file_bytes(tile));
  // The record is appended by rewriting the whole catalogue, so adding a name twice leaves two
  // records.
  Bytes cat = read_bytes(at("moxidx.dat"));
  const Bytes record = catalogue_bytes({{name, palette}});
  cat.insert(cat.end(), record.begin(), record.end());
  write_bytes(at("moxidx.dat"), cat);
}

void ToolTest::catalogue(const std::vector<std::pair<std::string, int>>& records) {
  write_bytes(at("moxidx.dat"), catalogue_bytes(records));
}

std::array<uint8_t, 768> ToolTest::palette(int n) const {
  const Bytes lib = read_bytes(dir / "palettes.dat");
  std::array<uint8_t, 768> p{};
  // Palettes count from 1: number 3 starts at byte 1536. Bytes past the library's end stay zero.
  const size_t from = static_cast<size_t>(n - 1) * 768;
  for (size_t k = 0; k < 768 && from + k < lib.size(); ++k) p[k] = lib[from + k];
  return p;
}

std::vector<std::string> ToolTest::files_in(const std::filesystem::path& d) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(d)) {
    // The catalogue's lock file holds no data: every program that reads or
    // changes the catalogue makes it and leaves it.
    if (e.path().filename() == kCatalogueLockFile) continue;
    names.push_back(e.path().filename().string());
  }
  // A directory is iterated in no fixed order, so the names are sorted for comparing.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mox::test
