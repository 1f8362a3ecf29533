/*
 * Checks how lock keys are read and how they reach the frame's indicators. Two tests lay out LED
 * entries in a temporary folder and ask a LedKeyStateSource pointed at it, so the real keyboard
 * plays no part. The third hands a FixedKeyState to ScopedKeyStateSource and reads each indicator
 * back through QueryCommand.
 */
#include "platform/ui/CommandTarget.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/MainFrame.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

namespace platform::ui {
namespace {

class FixedKeyState : public KeyStateSource {
 public:
  std::map<LockKey, bool> locked;
  // The count comes first because at() throws for a key not in the map; a lock never set reads as
  // off.
  bool IsLocked(LockKey key) const override { return locked.count(key) && locked.at(key); }
};

TEST(KeyState, LitKeyboardLedsTellWhichLocksAreOn) {
  testsupport::TempDir leds;
  leds.write("input3::capslock/brightness", "1\n");
  leds.write("input3::numlock/brightness", "0\n");
  leds.write("input3::scrolllock/brightness", "0\n");
  // A second keyboard with Num Lock lit: any lit LED of a lock counts.
  leds.write("input9::numlock/brightness", "1\n");
  // Lit, but its name holds no lock, so Scroll must stay off below.
  leds.write("phy0-led/brightness", "255\n");
  const LedKeyStateSource source(leds.path());
  EXPECT_TRUE(source.IsLocked(LockKey::Caps));
  EXPECT_TRUE(source.IsLocked(LockKey::Num));
  EXPECT_FALSE(source.IsLocked(LockKey::Scroll));
}

TEST(KeyState, MissingOrStrangeLedsCountAsOff) {
  testsupport::TempDir leds;
  leds.write("input3::numlock/brightness", "");
  leds.write("input3::scrolllock/brightness", "not a number");
  // mkfifo makes no parent folders, so this write has to bring the capslock folder into being
  // first.
  leds.write("input3::capslock/placeholder", "");
  // A FIFO where the brightness should be must not block the status bar.
  ASSERT_EQ(::mkfifo(leds.file("input3::capslock/brightness").c_str(), 0600), 0);
  for (const std::string& folder : {leds.path(), leds.file("no-such-folder")}) {
    const LedKeyStateSource source(folder);
    EXPECT_FALSE(source.IsLocked(LockKey::Caps)) << folder;
    EXPECT_FALSE(source.IsLocked(LockKey::Num)) << folder;
    EXPECT_FALSE(source.IsLocked(LockKey::Scroll)) << folder;
  }
}

TEST(KeyState, IndicatorsAreEnabledWhileTheirLockIsOn) {
  FixedKeyState keys;
  // Declared after keys, so it is destroyed first, while the source it was given still exists.
  const ScopedKeyStateSource scoped(keys);
  MainFrame frame(0, false);
  const struct {
    int id;
    LockKey key;
  } indicators[] = {{ID_INDICATOR_CAPS, LockKey::Caps}, {ID_INDICATOR_NUM, LockKey::Num},
                    {ID_INDICATOR_SCRL, LockKey::Scroll}};
  for (const auto& indicator : indicators) {
    // Assigning replaces the whole map, so the lock of the previous round is off again: in the Num
    // round, Caps and Scroll must read disabled.
    keys.locked = {{indicator.key, true}};
    for (const auto& other : indicators)
      EXPECT_EQ(frame.QueryCommand(other.id).enabled, other.id == indicator.id) << std::hex << other.id;
  }
  keys.locked.clear();
  for (const auto& indicator : indicators) EXPECT_FALSE(frame.QueryCommand(indicator.id).enabled);
}

}  // namespace
}  // namespace platform::ui
