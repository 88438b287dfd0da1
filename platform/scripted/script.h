#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"

namespace mox {

// One pass of input: where the user puts the mouse, which buttons are held
// and at most one key. Unset fields keep what the last pass had.
struct ScriptPass {
  std::optional<int> x;
  std::optional<int> y;
  std::optional<int> buttons;
  int key = key::kNone;
};

// Input for the scripted backend, built pass by pass.
class Script {
 public:
  Script& press(int key);
  Script& type(const std::string& text);
  Script& move(int x, int y);
  Script& buttons(int buttons);
  // Press at (x, y), then release there.
  Script& click(int x, int y, int buttons = kLeftButton);
  // Press at the first point, move through the others one pass each, release.
  Script& drag(const std::vector<std::pair<int, int>>& points, int buttons = kLeftButton);
  Script& idle(int passes);
  Script& append(const Script& other);

  const std::vector<ScriptPass>& passes() const { return passes_; }

 private:
  std::vector<ScriptPass> passes_;
};

}  // namespace mox
