#include "model/xor_patch.h"

#include <algorithm>

namespace mox {

// The code is a row of runs over the exclusive-or, each opened by a token:
//   0x00-0x7F  a literal run of token + 1 bytes, which follow;
//   0x80-0xBF  a run of zeros, its length minus one in 14 bits (token's low
//              six and the next byte);
//   0xC0-0xFF  a run of one value: the length as for zeros, then the value.
// Zeros after the last run are left out, so no change is an empty code.

namespace {

constexpr size_t kLongestLiteral = 128;
constexpr size_t kLongestRun = 1 << 14;
// A run of one value shorter than this costs less as part of a literal.
constexpr size_t kShortestRepeat = 3;

size_t run_length(std::span<const uint8_t> d, size_t from) {
  size_t end = from;
  while (end < d.size() && d[end] == d[from]) ++end;
  return end - from;
}

void put_run(std::vector<uint8_t>& code, uint8_t kind, size_t count) {
  const size_t n = count - 1;
  code.push_back(static_cast<uint8_t>(kind | (n >> 8)));
  code.push_back(static_cast<uint8_t>(n & 0xFF));
}

std::vector<uint8_t> encode(std::span<const uint8_t> d) {
  std::vector<uint8_t> code;
  size_t i = 0;
  while (i < d.size()) {
    const size_t run = std::min(run_length(d, i), kLongestRun);
    if (d[i] == 0) {
      if (i + run == d.size()) break;
      put_run(code, 0x80, run);
      i += run;
    } else if (run >= kShortestRepeat) {
      put_run(code, 0xC0, run);
      code.push_back(d[i]);
      i += run;
    } else {
      size_t end = i;
      while (end < d.size() && end - i < kLongestLiteral && d[end] != 0 &&
             run_length(d, end) < kShortestRepeat) {
        ++end;
      }
      code.push_back(static_cast<uint8_t>(end - i - 1));
      code.insert(code.end(), d.begin() + static_cast<ptrdiff_t>(i),
                  d.begin() + static_cast<ptrdiff_t>(end));
      i = end;
    }
  }
  code.shrink_to_fit();
  return code;
}

// Calls visit(position, value) for every nonzero byte of the exclusive-or.
template <typename Visit>
void decode(const std::vector<uint8_t>& code, Visit visit) {
  size_t at = 0;
  size_t k = 0;
  while (k < code.size()) {
    const uint8_t token = code[k++];
    if (token < 0x80) {
      for (size_t n = 0; n <= token; ++n) visit(at++, code[k++]);
      continue;
    }
    const size_t count = ((static_cast<size_t>(token & 0x3F) << 8) | code[k++]) + 1;
    if (token >= 0xC0) {
      const uint8_t value = code[k++];
      for (size_t n = 0; n < count; ++n) visit(at++, value);
    } else {
      at += count;
    }
  }
}

}  // namespace

XorPatch XorPatch::between(std::span<const uint8_t> before, std::span<const uint8_t> after) {
  std::vector<uint8_t> d(before.size());
  for (size_t i = 0; i < d.size(); ++i) d[i] = before[i] ^ after[i];
  XorPatch p;
  p.code_ = encode(d);
  return p;
}

void XorPatch::apply(std::span<uint8_t> data) const {
  decode(code_, [&](size_t at, uint8_t value) { data[at] ^= value; });
}

void XorPatch::combine(const XorPatch& next, size_t size) {
  std::vector<uint8_t> d(size);
  apply(d);
  next.apply(d);
  code_ = encode(d);
}

bool XorPatch::touches(size_t at) const {
  bool found = false;
  decode(code_, [&](size_t p, uint8_t) { found = found || p == at; });
  return found;
}

}  // namespace mox
