#pragma once
// The formatter's own conversion of a double for e, f and g. It computes at most twelve
// significant digits (e, g) or seventeen (f) and writes zeros after them, rounds the
// decimal digits half up (or cuts them), and never writes a sign: the caller decides it.

#include <cstddef>

struct FrtFloatLayout {
  char conversion = 'f';  // 'e', 'f' or 'g'
  int precision = 6;      // after the defaults: -1 already 6, 0 with g already 1
  bool upperCase = false;
  bool alternate = false;
  bool noRounding = false;
};

// Writes the text of |value| into out (no NUL). Answers its length, or 0 when it would not
// fit into capacity bytes.
std::size_t FrtFloatText(double value, const FrtFloatLayout& layout, char* out, std::size_t capacity);
