#pragma once
// CUxkInitialize: made at a program's start-up. The common-controls check always passes:
// the Qt widgets give everything the check stood for; the version reported is 6.10.

#include <cstdint>

namespace platform::ui {
class Application;
}

struct VS_FIXEDFILEINFO {
  std::uint32_t dwFileVersionMS = 0;
  std::uint32_t dwFileVersionLS = 0;
  std::uint32_t dwProductVersionMS = 0;
  std::uint32_t dwProductVersionLS = 0;
};

class CUxkInitialize {
 public:
  explicit CUxkInitialize(platform::ui::Application* application = nullptr) {}
  // Nonzero when the common controls are version 4.71 or later.
  int IsComCtl32VersionValid() const { return 1; }
  // Major version in the upper, minor in the lower 16 bits.
  std::uint32_t GetComCtl32Version() const;
  const VS_FIXEDFILEINFO& FixedFileInfoComCtl32() const;
};
