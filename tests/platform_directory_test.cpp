// The file that stands for a name, with the case of its letters ignored
// when no file has the name itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "platform/files.h"
#include "tests/harness.h"

namespace mox::test {
namespace {

// One row of the table: the files created in an empty directory, the name asked for, and the file
// that should answer.
struct Case {
  std::vector<std::string> files;
  std::string name;
  std::string found;  // empty: none
};

// An exact match wins wherever it stands in the list. Without one, the first name in byte order is
// taken, and capitals come before small letters: Stone.Mox beats stone.mox because T is smaller
// than t, although stone.mox is created first. STONES.mox and STONE.mo show that the whole name
// has to match. Rows with several spellings need a file system that tells letter case apart.
const Case kCases[] = {
    {{"STONE.mox"}, "STONE.mox", "STONE.mox"},
    {{"STONE.MOX"}, "STONE.mox", "STONE.MOX"},
    {{"stone.mox", "Stone.Mox", "STONE.MOX"}, "STONE.mox", "STONE.MOX"},
    {{"stone.mox", "Stone.Mox"}, "STONE.mox", "Stone.Mox"},
    {{"STONE.MOX", "STONE.mox"}, "STONE.mox", "STONE.mox"},
    {{"STONES.mox", "STONE.mo"}, "STONE.mox", ""},
    {{}, "STONE.mox", ""},
};

TEST(CaseRule, FindsTheNameItselfElseTheFirstEqualIgnoringCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.files.size() > 0 ? c.files[0] + "... for " + c.name : "none");
    TempDir dir;
    for (const auto& f : c.files) write_file(dir.path() / f, {1});
    const Files files(dir.path());
    // The two look-ups differ when nothing matches: Files::find returns the name it was asked for,
    // so that a new file can be created under it, while the index returns null.
    EXPECT_EQ(files.find(c.name), c.found.empty() ? c.name : c.found);
    const DirectoryIndex index(list_directory(dir.path()));
    const DirectoryEntry* e = index.find(c.name);
    EXPECT_EQ(e ? e->name : "", c.found);
  }
}

// Many names, in several letter cases and with repeats, so that the index's
// hash tables are crowded: every look-up agrees with the plain search.
TEST(CaseRule, TheIndexAgreesWithThePlainSearchOverAManyNamedListing) {
  std::vector<DirectoryEntry> listing;
  // These three match nothing in the listing, so the answer "none" is compared as well.
  std::vector<std::string> asked = {"", "x.mox", "NONE.mox"};
  // Numbers repeat after 700, giving four or five entries for each. For number 0 the entries at k
  // = 0, 1400 and 2100 are T0.mox and those at 700 and 2800 are t0.mox, so there are exact repeats
  // and names that differ just in case.
  for (int k = 0; k < 3000; ++k) {
    std::string name = std::to_string(k % 700);
    name.insert(name.begin(), k % 3 == 1 ? 't' : 'T');
    name.append(k % 5 == 2 ? ".moX" : ".mox");
    listing.push_back({name, k % 7 != 0});
    asked.push_back(name);
    // The same name in a spelling the listing often lacks: T0.mox is also asked for as t0.moX,
    // which can be found only by ignoring case.
    std::string other = name;
    other.front() = 't';
    other.back() = 'X';
    asked.push_back(other);
  }
  const DirectoryIndex index(listing);
  for (const std::string& name : asked) {
    SCOPED_TRACE(name);
    EXPECT_EQ(index.find(name) ? index.find(name)->name : "<none>",
              find_entry(listing, name) ? find_entry(listing, name)->name : "<none>");
    // The name alone could hide a wrong entry, so the flag is compared too.
    EXPECT_EQ(index.find(name) ? index.find(name)->regular : false,
              find_entry(listing, name) ? find_entry(listing, name)->regular : false);
  }
  // All at once, from a fresh index: the same entries.
  const DirectoryIndex batch(listing);
  // Answers stand in the order of the questions, with null for a name not found, so both lists
  // have the same length.
  const std::vector<const DirectoryEntry*> found = batch.find_all(asked);
  ASSERT_EQ(found.size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k) {
    EXPECT_EQ(found[k] ? found[k]->name : "<none>",
              index.find(asked[k]) ? index.find(asked[k])->name : "<none>")
        << asked[k];
  }
}

TEST(DirectoryListing, TellsRegularFiles) {
  TempDir dir;
  write_file(dir.path() / "A.mox", std::vector<uint8_t>(1611));
  std::filesystem::create_directory(dir.path() / "B.mox");
  std::filesystem::create_symlink("A.mox", dir.path() / "C.mox");
  std::filesystem::create_symlink("nowhere", dir.path() / "D.mox");
  const DirectoryIndex index(list_directory(dir.path()));
  struct Want {
    const char* name;
    bool regular;
  };
  for (const Want& w :
       {Want{"A.mox", true}, Want{"B.mox", false}, Want{"C.mox", true}, Want{"D.mox", false}}) {
    SCOPED_TRACE(w.name);
    const DirectoryEntry* e = index.find(w.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->regular, w.regular);
  }
}

TEST(DirectoryListing, AnUnreadableDirectoryIsAFileError) {
  // The directory is missing altogether; this must not look like an empty listing.
  EXPECT_THROW(list_directory("/nonexistent/mox"), FileError);
  EXPECT_THROW(Files("/nonexistent/mox").list(), FileError);
}

}  // namespace
}  // namespace mox::test
