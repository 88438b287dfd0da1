/*
 * Plays a script to the editor and records what the editor shows. A pass lasts until read_key()
 * takes its key; its mouse part reaches the driver at the first mouse_status() or read_key() of
 * that pass. Text goes both to a scrolling grid of rows and to a log that clearing the grid leaves
 * alone.
 */
#include "platform/scripted/scripted_backend.h"

#include <stdexcept>

namespace mox {

namespace {

// A loop that ignores Esc would otherwise spin for ever in a test.
constexpr long kMaxReadsAfterEnd = 1'000'000;

}  // namespace

ScriptedBackend::ScriptedBackend(Script script) : script_(script.passes()) {
  text_clear();
}

void ScriptedBackend::append(const Script& script) {
  script_.insert(script_.end(), script.passes().begin(), script.passes().end());
}

int ScriptedBackend::set_graphics_mode(const Screen&) {
  if (graphics_mode_fails) return 0;
  graphics_mode_ = true;
  return 1;
}

int ScriptedBackend::set_text_mode() {
  graphics_mode_ = false;
  text_clear();
  return 1;
}

void ScriptedBackend::mouse_enable() {
  driver_.reset();
}

void ScriptedBackend::apply_pass_mouse() {
  // A pass moves the mouse once, however often the status is polled, so a later mouse_move_to() by
  // the editor within the same pass is not undone.
  if (applied_pass_ == pass_ || pass_ >= static_cast<int>(script_.size())) return;
  applied_pass_ = pass_;
  const ScriptPass& p = script_[pass_];
  if (p.x || p.y) {
    // A pass may set just one coordinate; the other stays where the driver has it.
    MouseState now = driver_.status();
    driver_.move_to(p.x.value_or(now.x), p.y.value_or(now.y));
  }
  if (p.buttons) driver_.set_buttons(*p.buttons);
}

MouseState ScriptedBackend::mouse_status() {
  if (!has_mouse) return {};
  apply_pass_mouse();
  return driver_.status();
}

void ScriptedBackend::mouse_move_to(int x, int y) {
  driver_.move_to(x, y);
}

void ScriptedBackend::mouse_set_range(int x1, int y1, int x2, int y2) {
  driver_.set_range(x1, y1, x2, y2);
}

int ScriptedBackend::read_key() {
  // Called before the end check, so the callback can still append passes and have this read answer
  // from them.
  if (on_pass) on_pass(pass_);
  if (pass_ >= static_cast<int>(script_.size())) {
    if (++reads_after_end_ > kMaxReadsAfterEnd) throw std::logic_error("script ran out");
    return key::kEsc;
  }
  // Needed for a loop that reads keys without polling the mouse: its moves and buttons still reach
  // the driver.
  apply_pass_mouse();
  return script_[pass_++].key;
}

std::string ScriptedBackend::text_row(int row) const {
  std::string r = rows_.at(static_cast<size_t>(row));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

void ScriptedBackend::text_clear() {
  for (auto& r : rows_) r.assign(kTextColumns, ' ');
  row_ = column_ = 0;
}

void ScriptedBackend::new_line() {
  column_ = 0;
  // Below the last row the text scrolls: each row moves up one and the top one is lost.
  if (++row_ < kTextRows) return;
  for (int i = 1; i < kTextRows; ++i) rows_[i - 1] = rows_[i];
  rows_[kTextRows - 1].assign(kTextColumns, ' ');
  row_ = kTextRows - 1;
}

void ScriptedBackend::put_text(const std::string& text) {
  for (char c : text) {
    // Wrapping waits for the next character, so a line of exactly 80 fills its row and the new
    // line after it leaves no blank row.
    if (column_ >= kTextColumns) new_line();
    rows_[row_][column_++] = c;
  }
}

void ScriptedBackend::text_write_line(const std::string& text) {
  put_text(text);
  new_line();
  text_log_ += text + "\n";
}

void ScriptedBackend::text_write(const std::string& text) {
  put_text(text);
  text_log_ += text;
}

}  // namespace mox
