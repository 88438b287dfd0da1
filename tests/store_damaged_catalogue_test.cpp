// A catalogue whose records hold no names at all (a file truncated to size,
// zeros): rebuilt piece by piece, said damaged in one line, and kept as a
// version before the rebuilt one takes its place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/versions.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search goes on one character past the start of a match, not past its end, so overlapping
  // matches count: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DamagedCatalogue, RecordsOfZerosAreSaidInOneLineAndTheOldFileIsKept) {
  StoreRun run;
  write_tile(run, "GRASS", Tile{});
  Bytes bytes(10 * 100'000, 0);
  const Bytes grass = catalogue_bytes({{"GRASS", 4}});
  // The one named record goes in at byte 700,000, behind 70,000 records of zeros and ahead of the
  // other 30,000. The rebuild has to get past a long empty stretch to find it, and the 100000 in
  // its message takes in both sides.
  bytes.insert(bytes.begin() + 10 * 70'000, grass.begin(), grass.end());
  write_file(run.file("moxidx.dat"), bytes);
  EXPECT_EQ(run.run(Script{}.press(key::kEsc)), 0);
  const std::string log = run.backend.text_log();
  EXPECT_NE(log.find("moxidx.dat was damaged: 100000 records held no name; it is kept in "
                     ".mox-versions/moxidx.dat"),
            std::string::npos)
      << log.substr(log.size() - 200);
  EXPECT_NE(log.find("Sorting Index....."), std::string::npos);
  // A line for each nameless record would give 100,000 of these, so the bound fails if the piece
  // by piece verdicts come back.
  EXPECT_LE(count_of(log, "Deleted!!!"), 100u);
  EXPECT_EQ(read_file(run.file("moxidx.dat")), grass);
  const auto kept = list_versions(run.dir.path(), "moxidx.dat");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read_file(kept[0].file), bytes);
}

TEST(DamagedCatalogue, AFewRecordsWithoutANameAreDroppedOneByOneAsAlways) {
  StoreRun run;
  write_tile(run, "GRASS", Tile{});
  Bytes bytes = catalogue_bytes({{"GRASS", 4}});
  // Thirty zeros make three records of ten bytes, hence the three "Deleted!!!" lines expected
  // below.
  bytes.insert(bytes.end(), 30, 0);
  write_file(run.file("moxidx.dat"), bytes);
  EXPECT_EQ(run.run(Script{}.press(key::kEsc)), 0);
  const std::string log = run.backend.text_log();
  EXPECT_EQ(log.find("damaged"), std::string::npos);
  EXPECT_EQ(count_of(log, "Deleted!!!"), 3u);
  EXPECT_FALSE(fs::exists(run.file(".mox-versions")));
  EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"GRASS", 4}}));
}

}  // namespace
}  // namespace mox::test
