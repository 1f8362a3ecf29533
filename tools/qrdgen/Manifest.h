#pragma once
// printf-style formatting of manifest lines (the C locale's number forms).

#include <cstdio>
#include <string>

namespace qrdgen {

template <typename... Args>
std::string fmt(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}

}  // namespace qrdgen
