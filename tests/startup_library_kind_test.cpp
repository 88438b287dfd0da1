// A palette library that is no file (a directory, a named pipe, a link to
// a device) is refused alike by both programs, saying what it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "editions/moxsolo/solo_edition.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

template <typename EditionType>
void refused_with(void (*make)(const fs::path&), const std::string& what) {
  EditorRun<EditionType> run(/*with_library=*/false);
  make(run.file("palettes.dat"));
  EXPECT_EQ(run.run(Script{}), 1);
  EXPECT_EQ(run.backend.text_row(0), "Palettes.dat file is missing!!!");
  EXPECT_EQ(run.backend.text_row(1), "palettes.dat is " + what + ", not a file");
}

TEST(LibraryKind, BothProgramsRefuseALibraryThatIsNoFileAndSayWhatItIs) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0666); }},
      {"a character device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused_with<EditEdition>(c.make, c.what);
    refused_with<SoloEdition>(c.make, c.what);
  }
}

}  // namespace
}  // namespace mox::test
