// Tile files copied into the working directory are shown by list and taken
// into the catalogue by add.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mox::test
