#include "store/browse_stride.h"

#include <algorithm>

#include "platform/keys.h"

namespace mox {

namespace {

constexpr int kPage = 10;

}  // namespace

int browse_stride_target(int key, int position, int count) {
  if (count <= 0) return 0;
  int target;
  switch (key) {
    case key::kPageDown:
      target = std::min(count, position + kPage);
      // Past the last record already (another program shortened the
      // catalogue): nothing lies further on.
      if (target <= position) return 0;
      break;
    case key::kPageUp:
      target = std::clamp(position - kPage, 1, count);
      if (target >= position) return 0;
      break;
    case key::kHome:
      target = 1;
      break;
    case key::kEnd:
      target = count;
      break;
    default:
      return 0;
  }
  return target == position ? 0 : target;
}

}  // namespace mox
