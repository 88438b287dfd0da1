#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mox {

// What a change did to a block of bytes (a tile's pixels, a palette), kept
// as the exclusive-or of the block before and after it: applying the patch
// to either state gives the other, so one patch serves undo and redo alike.
// Unchanged bytes are zero in the exclusive-or and a region painted in one
// colour repeats one value, so the patch is run-length coded and a small
// change costs a few bytes.
class XorPatch {
 public:
  XorPatch() = default;
  static XorPatch between(std::span<const uint8_t> before, std::span<const uint8_t> after);

  // data ^= patch. `data` must be as long as the blocks the patch came from.
  void apply(std::span<uint8_t> data) const;
  // This patch followed by `next`, over blocks of `size` bytes.
  void combine(const XorPatch& next, size_t size);

  bool empty() const { return code_.empty(); }
  // Memory held beyond the object itself.
  size_t heap_bytes() const { return code_.capacity(); }
  // Whether byte `at` differs between the two states.
  bool touches(size_t at) const;

 private:
  std::vector<uint8_t> code_;
};

}  // namespace mox
