/*
 * Checks the upkeep of the catalogue file, whose ten-byte records hold an eight-byte name and a
 * palette number. rebuild_catalogue drops records without a tile file, by way of the scratch file
 * newidx.dat, sorts the rest and reports on the text screen; sort_catalogue is also tested alone,
 * against a plain exchange sort written here. The tests compare whole files byte by byte, so
 * order, palette numbers and trailing bytes all count. Failed writes are brought about through the
 * fail_write hook, which refuses a write when it returns true.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "formats/catalogue.h"
#include "store/catalogue.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

using Records = std::vector<std::pair<std::string, int>>;

TEST(CatalogueRebuild, KeepsTheRecordsWhoseTileFilesExistAndSortsThem) {
  struct Case {
    const char* what;
    Bytes catalogue;
    std::vector<std::string> tiles;
    Records want;
    const char* last_line;  // row 1 of the text screen, trailing blanks cut
  };
  // Two whole records and five bytes of a third. C has a tile file in this case, so only its short
  // record can be the reason it is left out.
  Bytes partial = catalogue_bytes({{"A", 1}, {"B", 2}});
  partial.insert(partial.end(), {'C', ' ', ' ', ' ', ' '});
  const Case cases[] = {
      {"each palette moves with its name",
       catalogue_bytes({{"A", 3}, {"C", 5}, {"B", 7}}),
       {"A", "B", "C"},
       {{"A", 3}, {"B", 7}, {"C", 5}},
       "B        = found"},
      {"a missing file drops its record",
       catalogue_bytes({{"X", 1}, {"Y", 2}}),
       {"Y"},
       {{"Y", 2}},
       "Y        = found"},
      {"the last verdict stays on the row",
       catalogue_bytes({{"Y", 2}, {"X", 1}}),
       {"Y"},
       {{"Y", 2}},
       "X        = Deleted!!!"},
      {"an empty catalogue stays empty", {}, {}, {}, ""},
      {"a trailing piece is no record",
       partial,
       {"A", "B", "C"},
       {{"A", 1}, {"B", 2}},
       "B        = found"},
      {"shorter names first",
       catalogue_bytes({{"ABC", 1}, {"AB0", 2}, {"AB", 3}}),
       {"ABC", "AB0", "AB"},
       {{"AB", 3}, {"AB0", 2}, {"ABC", 1}},
       "AB       = found"},
      {"equal names keep their order",
       catalogue_bytes({{"B", 1}, {"A", 2}, {"A", 3}, {"B", 4}}),
       {"A", "B"},
       {{"A", 2}, {"A", 3}, {"B", 1}, {"B", 4}},
       "B        = found"},
      {"a name of blanks has no file",
       catalogue_bytes({{"", 1}}),
       {""},
       {},
       "         = Deleted!!!"},
      {"a name never reaches another folder",
       catalogue_bytes({{"SUB/T", 1}}),
       {"SUB/T"},
       {},
       "SUB/T    = Deleted!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    // The folder is there in every case so that the tile SUB/T can be written. Its record must be
    // dropped although that file exists.
    std::filesystem::create_directory(run.file("SUB"));
    write_file(run.file("moxidx.dat"), c.catalogue);
    for (const std::string& t : c.tiles) write_tile(run, t, Tile{});
    rebuild_catalogue(run.editor);
    EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes(c.want));
    EXPECT_FALSE(std::filesystem::exists(run.file("newidx.dat")));
    EXPECT_EQ(run.backend.text_row(0), "Rebuilding Index.....");
    // Verdicts come in the order of the old file, before the sort. With ABC, AB0, AB the last line
    // is about AB, though AB ends up first in the catalogue.
    EXPECT_EQ(run.backend.text_row(1), c.last_line);
    EXPECT_EQ(run.backend.text_row(2), "Sorting Index.....");
  }
}

TEST(CatalogueRebuild, WritesEachVerdictOverTheLastOnOneRow) {
  EditorRun<> run;
  write_catalogue(run, {{"ALPHA", 1}, {"GONE", 2}, {"ZED", 3}});
  write_tile(run, "ALPHA", Tile{});
  write_tile(run, "ZED", Tile{});
  rebuild_catalogue(run.editor);
  // The log keeps all that was written, while a row keeps only what is left of it. "found" and its
  // five blanks are ten characters, as long as "Deleted!!!", so ZED's verdict wipes out GONE's.
  EXPECT_EQ(run.backend.text_log(),
            "Rebuilding Index.....\n"
            "ALPHA    = found     "
            "GONE     = Deleted!!!      "
            "ZED      = found     \n"
            "Sorting Index.....\n");
  EXPECT_EQ(run.backend.text_row(1), "ZED      = found");
}

TEST(CatalogueRebuild, WithoutACatalogueOnlyTheFirstLineShows) {
  EditorRun<> run;
  rebuild_catalogue(run.editor);
  EXPECT_EQ(run.backend.text_log(), "Rebuilding Index.....\n");
  EXPECT_FALSE(std::filesystem::exists(run.file("moxidx.dat")));
  EXPECT_FALSE(std::filesystem::exists(run.file("newidx.dat")));
}

TEST(CatalogueRebuild, EmptiesALeftOverNewIndexFirst) {
  EditorRun<> run;
  // The left-over file is longer than the new index will be, and OLD2 even has a tile file, so a
  // record that survived from it would show in the result.
  write_file(run.file("newidx.dat"), catalogue_bytes({{"OLD1", 1}, {"OLD2", 2}, {"OLD3", 3}}));
  write_catalogue(run, {{"A", 4}});
  write_tile(run, "A", Tile{});
  write_tile(run, "OLD2", Tile{});
  rebuild_catalogue(run.editor);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 4}}));
}

// A tile file moved away for a while loses its record, but not its palette
// number: each dropped record is kept in the versions folder, a later drop
// of the same name over the earlier one, and one that no file left alone.
TEST(CatalogueRebuild, KeepsTheDroppedRecordsPaletteNumbers) {
  EditorRun<> run;
  write_catalogue(run, {{"PALTWO", 2}, {"A", 4}, {"GONE", 7}});
  write_tile(run, "A", Tile{});
  rebuild_catalogue(run.editor);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 4}}));
  const std::filesystem::path kept = run.file(".mox-versions") / "dropped-records.dat";
  // Dropped records are kept in the order they were dropped, not sorted by name.
  EXPECT_EQ(read_file(kept), catalogue_bytes({{"PALTWO", 2}, {"GONE", 7}}));

  // PALTWO is back with palette 3 and still has no tile file. Its earlier entry goes and the new
  // one is added at the end, after GONE, which this run does not touch.
  write_catalogue(run, {{"A", 4}, {"PALTWO", 3}});
  rebuild_catalogue(run.editor);
  EXPECT_EQ(read_file(kept), catalogue_bytes({{"GONE", 7}, {"PALTWO", 3}}));
  // The catalogue now holds only A, whose file exists, so this rebuild drops nothing and the kept
  // records must stay as they are.
  rebuild_catalogue(run.editor);
  EXPECT_EQ(read_file(kept), catalogue_bytes({{"GONE", 7}, {"PALTWO", 3}}))
      << "nothing dropped, nothing written";
}

TEST(CatalogueRebuild, RunsAtStartUpOnTheTextScreen) {
  EditorRun<> run;
  write_catalogue(run, {{"B", 2}, {"A", 1}});
  write_tile(run, "A", Tile{});
  write_tile(run, "B", Tile{});
  std::vector<std::string> rows;
  bool graphics = false;
  // By pass 0 the editor is already in graphics mode, but the rows of the text screen can still be
  // read. Row 1 is about A because B comes first in the unsorted file.
  run.backend.on_pass = [&](int pass) {
    if (pass != 0) return;
    graphics = run.backend.in_graphics_mode();
    for (int r = 0; r < 4; ++r) rows.push_back(run.backend.text_row(r));
  };
  EXPECT_EQ(run.run(Script{}), 0);
  EXPECT_TRUE(graphics);
  EXPECT_EQ(rows, (std::vector<std::string>{"Rebuilding Index.....", "A        = found",
                                            "Sorting Index.....", ""}));
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 1}, {"B", 2}}));
}

// Whatever keeps the cleaned catalogue from taking the old one's place, the
// old one stays as it was, no scratch copy is left, and the editor starts.
TEST(CatalogueRebuild, AFailedReplacementKeepsTheOldCatalogueWhole) {
  // names_left counts the entries of the whole folder. Four are the catalogue, the palette library
  // and the two tiles; the fifth is .mox-versions when only the rename fails, or newidx.dat when
  // that is a folder.
  struct Case {
    const char* what;
    const char* refused;  // the name whose writes fail, or null
    bool new_index_is_a_folder;
    size_t names_left;  // newidx.dat when a folder, .mox-versions with GONE's palette
  };
  const Case cases[] = {
      {"newidx.dat cannot be written", "newidx.dat", false, 4},
      {"the rename is refused", "moxidx.dat", false, 5},
      {"newidx.dat is a folder", nullptr, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    const Bytes old = catalogue_bytes({{"A", 1}, {"GONE", 2}, {"Z", 3}});
    write_file(run.file("moxidx.dat"), old);
    write_tile(run, "A", Tile{});
    write_tile(run, "Z", Tile{});
    if (c.new_index_is_a_folder) std::filesystem::create_directory(run.file("newidx.dat"));
    // A std::string must not be built from a null pointer, so the case without a refused name
    // needs a string of its own.
    const std::string refused = c.refused ? c.refused : "";
    run.files.fail_write = [refused](const std::string& name) { return name == refused; };
    bool graphics = false;
    run.backend.on_pass = [&](int pass) {
      if (pass == 0) graphics = run.backend.in_graphics_mode();
    };
    EXPECT_EQ(run.run(Script{}.idle(2)), 0);
    EXPECT_TRUE(graphics);
    // GONE has no tile file, so a rebuild that went through would have removed it; the old bytes
    // show that nothing was replaced.
    EXPECT_EQ(read_file(run.file("moxidx.dat")), old);
    EXPECT_EQ(std::filesystem::is_directory(run.file("newidx.dat")), c.new_index_is_a_folder);
    EXPECT_EQ(std::filesystem::exists(run.file("newidx.dat")), c.new_index_is_a_folder);
    EXPECT_EQ(directory_names(run.dir.path()).size(), c.names_left);
  }
}

// The exchange sort on the file, step by step: two neighbouring records
// compared by their name bytes, exchanged when the first is greater, passes
// over the whole file until one makes no exchange.
Bytes exchange_sorted(Bytes file) {
  // Only whole records count. With 23 bytes n is 2, and the last three bytes stay where they are.
  const size_t n = file.size() / 10;
  auto name_greater = [&](size_t i) {
    // Compares the eight name bytes as unsigned values and leaves the palette number out. Equal
    // names are not greater, so they are never exchanged: they keep their order, and the passes
    // come to an end.
    return std::memcmp(&file[10 * i], &file[10 * (i + 1)], 8) > 0;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    // Written as i + 1 < n because n - 1 would wrap round to a huge number for an empty file.
    for (size_t i = 0; i + 1 < n; ++i) {
      if (!name_greater(i)) continue;
      std::swap_ranges(file.begin() + static_cast<long>(10 * i),
                       file.begin() + static_cast<long>(10 * i + 10),
                       file.begin() + static_cast<long>(10 * i + 10));
      swapped = true;
    }
  }
  return file;
}

TEST(CatalogueSort, GivesTheBytesOfTheExchangeSort) {
  // Few distinct names, many of them prefixes of others, each record with
  // its own palette number so that the order of equal names shows.
  const std::vector<std::string> names = {"",   "A",   "AB", "AB0",      "ABC", "B",
                                          "B!", "B -", "9",  "ZZZZZZZZ", "a"};
  // The fixed seed gives the same catalogues in every run, so a round that fails can be repeated
  // by its number.
  std::mt19937 gen(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    EditorRun<> run(false);
    Records records;
    // Gives 0 to 29 records, so an empty file and a single record can come up as well.
    const int count = static_cast<int>(gen() % 30);
    for (int k = 0; k < count; ++k) records.emplace_back(names[gen() % names.size()], k + 1);
    Bytes file = catalogue_bytes(records);
    // Every fourth round ends in a piece of three bytes, which the sort must leave at the end
    // unchanged.
    if (round % 4 == 0) file.insert(file.end(), {'Q', 'Q', 'Q'});
    write_file(run.file("moxidx.dat"), file);
    sort_catalogue(run.editor.files);
    EXPECT_EQ(read_file(run.file("moxidx.dat")), exchange_sorted(file));
  }
}

TEST(CatalogueSort, LeavesASortedCatalogueUnwritten) {
  // The third list has equal names with falling palette numbers. It counts as sorted, since only
  // the names decide.
  for (const Records& records :
       {Records{}, Records{{"B", 1}}, Records{{"A", 2}, {"A", 1}, {"B", 1}}}) {
    EditorRun<> run(false);
    write_catalogue(run, records);
    std::vector<std::string> written;
    // The hook serves as a recorder here: it notes each name and returns false, so the write goes
    // ahead. It is set after write_catalogue, whose own write must not be counted.
    run.files.fail_write = [&](const std::string& name) {
      written.push_back(name);
      return false;
    };
    sort_catalogue(run.editor.files);
    EXPECT_TRUE(written.empty()) << records.size();
    EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes(records));
  }
}

}  // namespace
}  // namespace mox::test
