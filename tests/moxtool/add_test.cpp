// Tile files copied into the working directory are shown by list and taken
// into the catalogue by add.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "formats/dropped_records.h"
#include "formats/recovery_file.h"
#include "platform/files.h"
#include "tests/moxtool/tool_fixture.h"

namespace mox::test {
namespace {

class Add : public ToolTest {};

TEST_F(Add, ListShowsCopiedTilesAndAddCataloguesThem) {
  EXPECT_EQ(run({"list"}).status, 0) << "no catalogue: an empty list";
  EXPECT_EQ(run({"list"}).out, "");
  write_bytes(at("ROCK.MOX"), tile_file_bytes(solid_pixels(9)));
  write_bytes(at("HALF.mox"), Bytes(100, 0));
  write_bytes(at("note.txt"), Bytes{'x'});
  Ran r = run({"list"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Not in the catalogue (moxtool add NAME... takes them in):\n"
            "    -  HALF        -  damaged: header not 39 by 39 (HALF.mox)\n"
            "    -  ROCK        -  ok (ROCK.MOX)\n");
  EXPECT_EQ(run({"list", "--tsv"}).out,
            "-\tHALF\t-\tdamaged: header not 39 by 39\n-\tROCK\t-\tok\n");

  // A damaged file stops the whole add before any record is written.
  r = run({"add", "rock", "half"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("HALF.mox: damaged"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(at("moxidx.dat")));

  r = run({"add", "rock", "--palette", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"ROCK", 7}}));
  EXPECT_EQ(run({"list"}).out,
            "    1  ROCK        7  ok\n"
            "\n"
            "Not in the catalogue (moxtool add NAME... takes them in):\n"
            "    -  HALF        -  damaged: header not 39 by 39 (HALF.mox)\n");
  EXPECT_EQ(run({"add", "ROCK"}).status, 1) << "in the catalogue already";
  EXPECT_EQ(run({"add", "GONE"}).status, 1);
  EXPECT_EQ(run({"add"}).status, 2);
  // Now in the catalogue, sheet takes it.
  EXPECT_EQ(run({"sheet", "-o", "s.png"}).status, 0);
}

// An editor's start-up dropped the records of tiles whose files were away
// for a while; each command that catalogues such a tile again without being
// told a palette gives it the number its record had.
TEST_F(Add, APaletteNumberOutlivesAFileThatWasAway) {
  const std::vector<CatalogueRecord> dropped = {
      format_record("PALTWO", 2), format_record("GIVEN", 3), format_record("ODD", 300),
      format_record("STONE", 6),  format_record("SLOT", 5),  format_record("PIC", 8)};
  keep_dropped_records(Files(dir), dropped);
  // GIVEN was dropped twice: the later drop's number counts.
  keep_dropped_records(Files(dir), std::vector<CatalogueRecord>{format_record("GIVEN", 9)});
  for (const char* name : {"PALTWO", "GIVEN", "ODD", "STONE"}) {
    write_bytes(at(std::string(name) + ".mox"), tile_file_bytes(solid_pixels(4)));
  }
  EXPECT_EQ(run({"list"}).out,
            "Not in the catalogue (moxtool add NAME... takes them in):\n"
            "    -  GIVEN       -  ok (GIVEN.mox; palette 9 before its file went missing)\n"
            "    -  ODD         -  ok (ODD.mox)\n"
            "    -  PALTWO      -  ok (PALTWO.mox; palette 2 before its file went missing)\n"
            "    -  STONE       -  ok (STONE.mox; palette 6 before its file went missing)\n");
  // STONE's file replaced once, so that there is a version to restore.
  Files(dir).write_whole_keeping_version("STONE.mox", tile_file_bytes(solid_pixels(5)));
  Recovery left;
  left.program = "moxedit";
  left.palette_number = 0;  // none of the library's
  left.tiles = {{7, "", solid_pixels(6)}};
  std::filesystem::create_directories(at(kRecoveryFolder));
  write_bytes(at(kRecoveryFolder) / "moxedit-x", encode_recovery(left));
  write_rgba_png(here("in.png"), 40, 40, [](int, int) { return Rgba8{0, 0, 0, 255}; });

  const struct {
    std::vector<std::string> args;
    const char* name;
    int palette;
  } cases[] = {
      {{"add", "PALTWO"}, "PALTWO", 2},
      {{"add", "GIVEN", "--palette", "4"}, "GIVEN", 4},
      {{"add", "ODD"}, "ODD", 1},
      {{"versions", "STONE", "--restore", "1"}, "STONE", 6},
      {{"recover", "7", "--as", "SLOT"}, "SLOT", 5},
      {{"import", "in.png", "PIC"}, "PIC", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.name);
    const Ran r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes catalogue = read_bytes(at("moxidx.dat"));
    const Bytes record = catalogue_bytes({{c.name, c.palette}});
    EXPECT_NE(std::search(catalogue.begin(), catalogue.end(), record.begin(), record.end()),
              catalogue.end());
  }
  EXPECT_EQ(run({"list"}).out.find("Not in the catalogue"), std::string::npos);
}

TEST_F(Add, TilesOfSeveralPalettesAreCountedInEach) {
  keep_dropped_records(Files(dir), std::vector<CatalogueRecord>{format_record("A", 2)});
  for (const char* name : {"A", "B", "C"}) {
    write_bytes(at(std::string(name) + ".mox"), tile_file_bytes(solid_pixels(4)));
  }
  const Ran r = run({"add", "A", "B", "C"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3 tiles catalogued: 2 in palette 1, 1 in palette 2\n");
  EXPECT_EQ(read_bytes(at("moxidx.dat")), catalogue_bytes({{"A", 2}, {"B", 1}, {"C", 1}}));
}

}  // namespace
}  // namespace mox::test
