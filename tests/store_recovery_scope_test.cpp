// The dialogs' recoveries catch failed file operations only: anything else
// that goes wrong inside them is a fault of the program, which reaches the
// general handler instead of restarting a dialog in silence.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/store_test_support.h"

namespace mox::test {
namespace {

struct Case {
  const char* what;
  Script script;
  const char* file;  // the write that goes wrong
};

TEST(RecoveryScope, AFaultInsideADialogReachesTheGeneralHandler) {
  const Case cases[] = {
      {"save", Script{}.press('S').type("A").press(key::kEnter), "A.mox"},
      // F2 changes the palette, which the browse then stores.
      {"browse", Script{}.press(key::kF2).press('L').press('N').press(key::kDown), "palettes.dat"},
      {"rebuild", Script{}, "newidx.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRun run;
    write_tile(run, "B", Tile{});
    write_catalogue(run, {{"B", 2}});
    const std::string file = c.file;
    run.files.fail_write = [file](const std::string& name) -> bool {
      if (name == file) throw std::range_error("a fault of the program");
      return false;
    };
    EXPECT_EQ(run.run(c.script), 1);
    EXPECT_EQ(run.backend.text_row(0), "An unexpected error has occured!!!");
  }
}

}  // namespace
}  // namespace mox::test
