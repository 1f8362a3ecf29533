/*
 * Answers version queries with one fixed value, major 6 and minor 10 packed as 0x0006000A.
 */
#include "maker/uxk002/UxkInitialize.h"

namespace {
constexpr std::uint32_t kVersion = (6u << 16) | 10u;
}

std::uint32_t CUxkInitialize::GetComCtl32Version() const { return kVersion; }

const VS_FIXEDFILEINFO& CUxkInitialize::FixedFileInfoComCtl32() const {
  static const VS_FIXEDFILEINFO info{kVersion, 0, kVersion, 0};
  return info;
}
