// The start line counts each run that ended and leaves out the file of an
// editor still running, told by its process (here a child that bears an
// editor's name).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/recovery_file.h"
#include "platform/keys.h"
#include "platform/versions.h"
#include "tests/store_test_support.h"

namespace mox::test {
namespace {

namespace fs = std::filesystem;

const int64_t kNow = static_cast<int64_t>(std::time(nullptr));

void leave_recovery(const fs::path& dir, int64_t at, int tiles, const std::string& stamp, int pid) {
  Recovery r;
  r.program = "moxedit";
  r.written_at = at;
  for (int k = 1; k <= tiles; ++k) r.tiles.push_back({k, "", random_tile(k)});
  fs::create_directories(dir / kRecoveryFolder);
  write_file(dir / kRecoveryFolder / ("moxedit-" + stamp + "-" + std::to_string(pid)),
             encode_recovery(r));
}

// A process that bears an editor's name until it is ended.
class LiveEditor {
 public:
  LiveEditor() {
    pid_ = ::fork();
    if (pid_ == 0) {
      std::ofstream("/proc/self/comm") << "moxedit";
      ::pause();
      ::_exit(0);
    }
    // Until the name is set the run does not count as live.
    for (int k = 0; k < 200 && !named(); ++k) ::usleep(5000);
  }
  ~LiveEditor() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  int pid() const { return pid_; }

 private:
  bool named() const {
    std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
    std::string name;
    return std::getline(comm, name) && name == "moxedit";
  }
  int pid_;
};

std::string short_time(int64_t seconds) {
  const std::string when = local_minute(seconds);
  return when.substr(0, 10) == local_minute(kNow).substr(0, 10) ? when.substr(11) : when;
}

TEST(RecoveryQuestion, TheStartLineCountsEachRunThatEndedAndLeavesOutALiveOne) {
  StoreRun run;
  LiveEditor live;
  leave_recovery(run.dir.path(), kNow - 60, 2, "B", 0);
  leave_recovery(run.dir.path(), kNow - 600, 1, "A", 0);
  leave_recovery(run.dir.path(), kNow, 1, "C", live.pid());
  // Two questions, none about the live run's file.
  Script s = Script{}.press('N');
  const int second = next_pass(s);
  s.press('N');
  const int none = next_pass(s);
  s.idle(1).press(key::kEsc);
  bool asked_second = false, asked_none = true;
  run.at(second, [&] {
    asked_second = shows_text(run.screen, "Recover 1 unsaved tile from", screen_map::kPrompt);
  });
  run.at(none, [&] { asked_none = shows_text(run.screen, "Recover", screen_map::kPrompt); });
  EXPECT_EQ(run.run(s), 0);
  EXPECT_NE(run.backend.text_log().find("3 unsaved tiles in 2 runs: 2 from " +
                                        short_time(kNow - 60) + ", 1 from " +
                                        short_time(kNow - 600) + " can be recovered: moxtool -C " +
                                        run.dir.path().string() + " recover"),
            std::string::npos)
      << run.backend.text_log();
  EXPECT_TRUE(asked_second);
  EXPECT_FALSE(asked_none);
}

}  // namespace
}  // namespace mox::test
