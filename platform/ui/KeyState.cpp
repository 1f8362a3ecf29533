/*
 * Answers whether a lock key is on by scanning a folder of LED entries for names with the key's
 * suffix and reading their brightness until a lit one is found. Callers reach it through
 * keyStateSource(), which prefers the source in g_source, set and restored by
 * ScopedKeyStateSource.
 */
#include "platform/ui/KeyState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform::ui {

namespace {

const char* ledSuffix(LockKey key) {
  switch (key) {
    case LockKey::Caps: return "::capslock";
    case LockKey::Num: return "::numlock";
    case LockKey::Scroll: return "::scrolllock";
  }
  return "";
}

bool endsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter text.
  // "input3::capslock" is compared from position 6.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A lit LED has a brightness above 0. The attribute is a short number; anything else
// (missing, unreadable, a FIFO planted in a test folder) counts as dark, without blocking.
bool isLit(const std::filesystem::path& led) {
  const int fd = ::open((led / "brightness").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  // Reading at most 15 bytes into the zeroed buffer keeps the text terminated for strtol.
  char text[16] = {};
  ssize_t got = -1;
  do got = ::read(fd, text, sizeof text - 1);
  while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return false;
  return std::strtol(text, nullptr, 10) > 0;
}

const LedKeyStateSource& ledSource() {
  static const LedKeyStateSource source;
  return source;
}

// Not owned; null selects the LED source.
const KeyStateSource* g_source = nullptr;

}  // namespace

LedKeyStateSource::LedKeyStateSource(std::filesystem::path ledFolder) : ledFolder_(std::move(ledFolder)) {}

bool LedKeyStateSource::IsLocked(LockKey key) const {
  std::error_code error;
  // With the error code, a missing folder ends the loop instead of throwing.
  for (std::filesystem::directory_iterator it(ledFolder_, error), end; !error && it != end; it.increment(error))
    if (endsWith(it->path().filename().string(), ledSuffix(key)) && isLit(it->path())) return true;
  return false;
}

const KeyStateSource& keyStateSource() { return g_source ? *g_source : ledSource(); }

// The replacement must outlive this object, and nested ones must end in reverse order.
ScopedKeyStateSource::ScopedKeyStateSource(const KeyStateSource& source) : previous_(g_source) { g_source = &source; }

ScopedKeyStateSource::~ScopedKeyStateSource() { g_source = previous_; }

}  // namespace platform::ui
