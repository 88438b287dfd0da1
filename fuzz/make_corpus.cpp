// Writes the fuzzers' seed inputs: a handful of small files for each, the
// well-formed cases and the usual ways files go wrong.
// Usage: make_fuzz_corpus DIR (DIR/gif, DIR/tile_reader, ... are filled).
#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Makes the directory when needed and replaces a file of the same name, so the tool can be run
// again over an older corpus.
void save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The seeds fill these fields by position, so a change of order here must be carried into
// gif_seeds.
struct GifSeed {
  int width, height;
  bool interlaced, local_table, gif89;
  int left, top, colours;
  bool second_image;
};

// The seed written by giflib's encoder into a scratch file, read back.
Bytes gif(const fs::path& scratch, const GifSeed& s) {
  int error = 0;
  GifFileType* g = EGifOpenFileName(scratch.c_str(), false, &error);
  // Without a scratch file the seed comes back empty.
  if (!g) return {};
  EGifSetGifVersion(g, s.gif89);
  // giflib makes a map only for a power of two, so a seed's colour count must be one.
  ColorMapObject* map = GifMakeMapObject(s.colours, nullptr);
  for (int i = 0; i < s.colours; ++i) {
    map->Colors[i] = GifColorType{static_cast<GifByteType>(i * 5), 0, static_cast<GifByteType>(i)};
  }
  // The screen just holds the picture at its offset: 4 by 4 at (3, 2) gives 7 by 6.
  EGifPutScreenDesc(g, s.left + s.width, s.top + s.height, 8, 0, s.local_table ? nullptr : map);
  // Comment and graphics control extensions belong to GIF89a, so an 87a seed goes without them.
  if (s.gif89) {
    EGifPutComment(g, "seed");
    const GifByteType control[4] = {1, 0, 0, 2};
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  for (int image = 0; image < (s.second_image ? 2 : 1); ++image) {
    EGifPutImageDesc(g, s.left, s.top, s.width, s.height, s.interlaced,
                     s.local_table ? map : nullptr);
    std::vector<GifPixelType> row(static_cast<size_t>(s.width));
    // giflib stores lines in the order they are put, so in an interlaced seed r counts stored
    // rows, not rows from the top.
    for (int r = 0; r < s.height; ++r) {
      // The remainder keeps each pixel inside the colour table; with 4 colours, row 1 starts 3, 0,
      // 1.
      for (int c = 0; c < s.width; ++c) row[c] = static_cast<GifPixelType>((c + 3 * r) % s.colours);
      EGifPutLine(g, row.data(), s.width);
    }
  }
  GifFreeMapObject(map);
  // Closing writes the end of the file, so it must come before the bytes are read back.
  EGifCloseFile(g, &error);
  Bytes bytes = read(scratch);
  fs::remove(scratch);
  return bytes;
}

void gif_seeds(const fs::path& dir) {
  // The encoder opens its scratch file here before the first save could make the directory.
  fs::create_directories(dir);
  const fs::path scratch = dir / "scratch.tmp";
  save(dir, "plain87a.gif", gif(scratch, {6, 5, false, false, false, 0, 0, 4, false}));
  save(dir, "interlaced.gif", gif(scratch, {9, 11, true, false, false, 0, 0, 16, false}));
  save(dir, "local89a.gif", gif(scratch, {7, 3, false, true, true, 0, 0, 8, false}));
  save(dir, "placed.gif", gif(scratch, {4, 4, true, true, true, 3, 2, 2, false}));
  save(dir, "two_images.gif", gif(scratch, {5, 5, false, false, true, 1, 1, 4, true}));
  Bytes cut = gif(scratch, {30, 20, false, false, false, 0, 0, 256, false});
  // The first two thirds keep the GIF stamp but lose the end of the file.
  cut.resize(cut.size() * 2 / 3);
  save(dir, "truncated.gif", cut);
}

// The length word and the real data size are separate so that a seed can make them disagree. The
// word is stored low byte first: 1604 becomes 0x44, 0x06.
Bytes tile(int length_word, size_t data_bytes, uint8_t colour) {
  Bytes b = {0xFD,
             0,
             0xA0,
             0,
             0,
             static_cast<uint8_t>(length_word & 0xFF),
             static_cast<uint8_t>(length_word >> 8)};
  Bytes data(data_bytes, colour);
  // Sides are stored less one, so 39 and 39 mean 40 by 40; data under four bytes has no room for
  // them.
  if (data_bytes >= 4) data[0] = data[2] = 39, data[1] = data[3] = 0;
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

void tile_seeds(const fs::path& dir) {
  save(dir, "whole.mox", tile(1604, 1604, 9));
  save(dir, "short_word.mox", tile(10, 10, 9));
  save(dir, "too_long.mox", tile(1609, 1609, 9));
  // The header promises 1604 bytes, the 4 of the sides and 1600 pixels, but only 100 follow.
  save(dir, "data_missing.mox", tile(1604, 100, 9));
  save(dir, "header_only.mox", tile(0, 0, 0));
  save(dir, "cut_header.mox", {0xFD, 0, 0xA0});
}

Bytes record(const std::string& name, int palette) {
  Bytes b(name.begin(), name.end());
  // Pads a short name with spaces to eight bytes and would cut a longer one.
  b.resize(8, ' ');
  b.push_back(static_cast<uint8_t>(palette & 0xFF));
  b.push_back(static_cast<uint8_t>(palette >> 8));
  return b;
}

Bytes records(const std::vector<std::pair<std::string, int>>& list) {
  Bytes b;
  for (const auto& [name, palette] : list) {
    Bytes r = record(name, palette);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

void catalogue_seeds(const fs::path& dir) {
  save(dir, "sorted.dat", records({{"A", 1}, {"B", 2}, {"C", 3}}));
  save(dir, "unsorted.dat", records({{"TILE", 2}, {"BRICK", 1}, {"A", 3}}));
  // The catalogue harness writes a tile file for B but none for GONE or LOST.
  save(dir, "gone_files.dat", records({{"GONE", 1}, {"B", 2}, {"LOST", 1}}));
  save(dir, "odd_palettes.dat", records({{"A", 0}, {"B", 101}, {"C", 65535}}));
  Bytes partial = records({{"A", 1}, {"BRICK", 2}});
  // Of two ten-byte records this leaves the first and the bare name BRICK, without padding or
  // palette.
  partial.resize(15);
  save(dir, "partial_record.dat", partial);
  save(dir, "empty.dat", {});
}

void palette_seeds(const fs::path& dir) {
  auto library = [](int records, size_t extra) {
    Bytes b;
    for (int n = 1; n <= records; ++n) {
      for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>((i * 3 + n) % 64));
    }
    // The extra bytes form a partial last record: two palettes and 100 bytes make 1636.
    b.resize(b.size() + extra, 0xFF);
    return b;
  };
  save(dir, "one.dat", library(1, 0));
  save(dir, "three.dat", library(3, 0));
  save(dir, "two_and_a_bit.dat", library(2, 100));
  // Each component has bits above the six the display keeps, so 255 should read back as 63.
  save(dir, "high_bits.dat", Bytes(768, 0xFF));
  save(dir, "empty.dat", {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  gif_seeds(root / "gif");
  tile_seeds(root / "tile_reader");
  catalogue_seeds(root / "catalogue");
  palette_seeds(root / "palette_library");
  return 0;
}
