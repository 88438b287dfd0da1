#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/mouse_driver.h"
#include "platform/scripted/script.h"

namespace mox {

// The test backend: input comes from a script, one pass per keyboard read,
// and everything the editor shows can be read back. When the script has run
// out every read answers Esc, so every run ends.
class ScriptedBackend final : public Backend {
 public:
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;

  explicit ScriptedBackend(Script script = {});

  // Input.
  void append(const Script& script);
  bool has_mouse = true;
  // Entering graphics mode fails, as it does without a display.
  bool graphics_mode_fails = false;
  // Called with the pass number before each keyboard read is answered.
  std::function<void(int pass)> on_pass;

  // What a test can look at.
  bool in_graphics_mode() const { return graphics_mode_; }
  int beeps() const { return beeps_; }
  const std::string& window_title() const { return window_title_; }
  // How many times the editor set the title.
  int window_titles_set() const { return window_titles_set_; }
  int passes_read() const { return pass_; }
  bool script_finished() const { return pass_ >= static_cast<int>(script_.size()); }
  std::string text_row(int row) const;
  // Everything written to the text screen, lines joined by '\n'.
  const std::string& text_log() const { return text_log_; }
  MouseDriver& driver() { return driver_; }
  // What the editor last said about waiting for input without a bound.
  bool may_wait() const { return may_wait_; }

  int detect_mouse() override { return has_mouse ? 1 : 0; }
  int set_graphics_mode(const Screen& screen) override;
  int set_text_mode() override;
  void mouse_enable() override;
  MouseState mouse_status() override;
  void mouse_move_to(int x, int y) override;
  void mouse_set_range(int x1, int y1, int x2, int y2) override;
  int read_key() override;
  void may_wait_for_input(bool allowed) override { may_wait_ = allowed; }
  void beep() override { ++beeps_; }
  void set_window_title(const std::string& title) override {
    window_title_ = title;
    ++window_titles_set_;
  }
  void text_clear() override;
  void text_write_line(const std::string& text) override;
  void text_write(const std::string& text) override;
  void text_column_one() override { column_ = 0; }

 private:
  void apply_pass_mouse();
  void put_text(const std::string& text);
  void new_line();

  std::vector<ScriptPass> script_;
  int pass_ = 0;
  int applied_pass_ = -1;
  long reads_after_end_ = 0;
  MouseDriver driver_;
  bool graphics_mode_ = false;
  int beeps_ = 0;
  bool may_wait_ = false;
  std::array<std::string, kTextRows> rows_;
  int row_ = 0;
  int column_ = 0;
  std::string text_log_;
  std::string window_title_;
  int window_titles_set_ = 0;
};

}  // namespace mox
