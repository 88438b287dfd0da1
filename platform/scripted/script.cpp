/*
 * Builds the list of input passes that the scripted backend plays back. Each builder method adds
 * passes at the end and returns the script, so calls chain in the order the input happens. Fields
 * a pass leaves unset keep the mouse as it was.
 */
#include "platform/scripted/script.h"

namespace mox {

namespace {

ScriptPass pass_with(std::optional<int> x, std::optional<int> y, std::optional<int> buttons,
                     int key = key::kNone) {
  ScriptPass p;
  p.x = x;
  p.y = y;
  p.buttons = buttons;
  p.key = key;
  return p;
}

}  // namespace

Script& Script::press(int key) {
  passes_.push_back(pass_with({}, {}, {}, key));
  return *this;
}

Script& Script::type(const std::string& text) {
  // The cast keeps key codes from going negative for bytes above 127 where char is signed.
  for (char c : text) press(static_cast<unsigned char>(c));
  return *this;
}

Script& Script::move(int x, int y) {
  passes_.push_back(pass_with(x, y, {}));
  return *this;
}

Script& Script::buttons(int buttons) {
  passes_.push_back(pass_with({}, {}, buttons));
  return *this;
}

Script& Script::click(int x, int y, int buttons) {
  passes_.push_back(pass_with(x, y, buttons));
  passes_.push_back(pass_with({}, {}, 0));
  return *this;
}

Script& Script::drag(const std::vector<std::pair<int, int>>& points, int buttons) {
  for (size_t i = 0; i < points.size(); ++i) {
    passes_.push_back(pass_with(points[i].first, points[i].second, buttons));
  }
  // The release names no position, so it happens at the last point.
  passes_.push_back(pass_with({}, {}, 0));
  return *this;
}

Script& Script::idle(int passes) {
  for (int i = 0; i < passes; ++i) passes_.push_back(ScriptPass{});
  return *this;
}

Script& Script::append(const Script& other) {
  passes_.insert(passes_.end(), other.passes_.begin(), other.passes_.end());
  return *this;
}

}  // namespace mox
