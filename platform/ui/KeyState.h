#pragma once
// The state of the lock keys (Caps Lock, Num Lock, Scroll Lock) that the status bar's
// CAP, NUM and SCRL panes show. Qt cannot ask for it on every platform (offscreen and X11
// give nothing), so the frames ask one replaceable source: by default the keyboard LEDs the
// kernel lists under /sys/class/leds ("input3::capslock/brightness", ...), where a lock is on
// while any of its LEDs is lit. Where no such LED exists the lock counts as off.

#include <filesystem>
#include <memory>

namespace platform::ui {

enum class LockKey { Caps, Num, Scroll };

class KeyStateSource {
 public:
  virtual ~KeyStateSource() = default;
  // True when the lock is on; false when it is off or cannot be known.
  virtual bool IsLocked(LockKey key) const = 0;
};

class LedKeyStateSource : public KeyStateSource {
 public:
  explicit LedKeyStateSource(std::filesystem::path ledFolder = "/sys/class/leds");
  bool IsLocked(LockKey key) const override;

 private:
  std::filesystem::path ledFolder_;
};

// The source the frames ask.
const KeyStateSource& keyStateSource();

// Puts another source in place for the object's lifetime (tests), then the previous one back.
class ScopedKeyStateSource {
 public:
  explicit ScopedKeyStateSource(const KeyStateSource& source);
  ~ScopedKeyStateSource();
  ScopedKeyStateSource(const ScopedKeyStateSource&) = delete;
  ScopedKeyStateSource& operator=(const ScopedKeyStateSource&) = delete;

 private:
  const KeyStateSource* previous_;
};

}  // namespace platform::ui
