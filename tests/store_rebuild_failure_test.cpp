// A rebuild that cannot replace the catalogue says so after its verdicts,
// with the system's reason: the records shown as deleted are kept.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "formats/catalogue.h"
#include "store/catalogue.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

TEST(RebuildFailure, SaysAfterTheVerdictsThatTheCatalogueWasKept) {
  struct Case {
    const char* what;
    const char* refused;  // the name whose writes fail
    const char* line;
  };
  const Case cases[] = {
      {"newidx.dat cannot be written", "newidx.dat",
       "Index left unchanged: cannot write newidx.dat: disk full"},
      {"the rename is refused", "moxidx.dat",
       "Index left unchanged: cannot write moxidx.dat: disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorRun<> run;
    const Bytes old = catalogue_bytes({{"Z", 1}, {"GONE", 2}, {"A", 3}});
    write_file(run.file("moxidx.dat"), old);
    write_tile(run, "A", Tile{});
    write_tile(run, "Z", Tile{});
    const std::string refused = c.refused;
    run.files.fail_write = [refused](const std::string& name) { return name == refused; };
    rebuild_catalogue(run.editor);
    std::vector<std::string> rows;
    for (int r = 0; r < 4; ++r) rows.push_back(run.backend.text_row(r));
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Rebuilding Index.....", "A        = found", c.line, ""}));
    EXPECT_EQ(run.backend.text_log().find("Sorting"), std::string::npos);
    EXPECT_EQ(read_file(run.file("moxidx.dat")), old);
  }
}

// Another program holds the catalogue (its own rebuild, a save) for longer
// than a program waits: the start-up goes on and says why nothing was done.
TEST(RebuildFailure, ACatalogueHeldTooLongIsLeftAsItWas) {
  EditorRun<> run;
  const Bytes old = catalogue_bytes({{"GONE", 2}});
  write_file(run.file("moxidx.dat"), old);
  const CatalogueLock other(run.files);
  rebuild_catalogue(run.editor);
  EXPECT_EQ(run.backend.text_log(),
            "Rebuilding Index.....\n"
            "Index left unchanged: the catalogue is in use by another program\n");
  EXPECT_EQ(read_file(run.file("moxidx.dat")), old);
}

// The rebuilt catalogue keeps the old one's permission bits, a read-only
// one's too (as root, who may write it).
TEST(CatalogueRebuildModes, TheNewCatalogueKeepsTheOldOnesPermissionBits) {
  for (mode_t mode : {0444, 0640, 0600}) {
    SCOPED_TRACE(mode);
    EditorRun<> run;
    write_file(run.file("moxidx.dat"), catalogue_bytes({{"Z", 1}, {"GONE", 2}, {"A", 3}}));
    ::chmod(run.file("moxidx.dat").c_str(), mode);
    write_tile(run, "A", Tile{});
    write_tile(run, "Z", Tile{});
    rebuild_catalogue(run.editor);
    EXPECT_EQ(read_file(run.file("moxidx.dat")), catalogue_bytes({{"A", 3}, {"Z", 1}}));
    struct stat status;
    ASSERT_EQ(::stat(run.file("moxidx.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
}

}  // namespace
}  // namespace mox::test
