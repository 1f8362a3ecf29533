/*
 * Checks that the library's message names get window message numbers that are distinct, in the
 * registered range and the same in another process, and that a command handler can be found by
 * such a number. The first test walks the table of names and compares it with a probe program's
 * output; the second needs no window, just a command target.
 */
#include "Nvx/Dll/NvxMessages.h"

#include "platform/ui/CommandTarget.h"
#include "platform/ui/winapi/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// Returns what the probe prints, or an empty string if the pipe can't be opened, which then fails
// the caller's comparison.
std::string runProbe(const std::string& arguments) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((std::string(MESSAGE_PROBE) + arguments).c_str(), "r"),
                                             ::pclose);
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

TEST(NvxMessagesTest, AHundredNamesGetDistinctRegisteredNumbersEqualInASecondProcess) {
  int count = 0;
  const NvxRegisteredMessage* messages = NvxRegisteredMessages(&count);
  ASSERT_EQ(100, count);
  EXPECT_STREQ("WM_NVX_PROPERTIES", messages[0].name);
  EXPECT_STREQ("WM_NVX_BTNEVENT_CREATEIMAGE", messages[99].name);
  // Compares addresses, so the entry must point at the variable itself, at this very place in the
  // table.
  EXPECT_EQ(&WM_NVX_EVENTCHANNELS_ENABLE, messages[84].value);
  EXPECT_EQ(&WM_NVX_SHORTCUT_LCLICKED, messages[85].value);
  std::set<UINT> seen;
  std::string arguments, expected;
  for (int i = 0; i < count; ++i) {
    const UINT value = *messages[i].value;
    // RegisterWindowMessage hands out numbers from 0xC000 to 0xFFFF.
    EXPECT_GE(value, 0xC000u) << messages[i].name;
    EXPECT_LE(value, 0xFFFFu) << messages[i].name;
    EXPECT_EQ(value, platform::ui::RegisterWindowMessage(messages[i].name)) << messages[i].name;
    seen.insert(value);
    arguments += std::string(" ") + messages[i].name;
    // Builds the line expected from the probe for this name: four hex digits and a line break.
    char line[16];
    std::snprintf(line, sizeof line, "%04X\n", value);
    expected += line;
  }
  EXPECT_EQ(100u, seen.size());
  EXPECT_EQ(expected, runProbe(arguments)) << "another process registering the names gets the same numbers";
}

TEST(NvxMessagesTest, AMenuCommandWithTheLow16BitsReachesItsHandler) {
  platform::ui::CommandTarget view;
  int sorted = 0;
  view.OnCommand(LOWORD(WM_NVX_REPORTVIEW_SORT_ASCENDING), [&] { ++sorted; });
  // Adds 10 instead of 1, so a total of 1 proves that the ascending handler ran once and this one
  // not at all.
  view.OnCommand(LOWORD(WM_NVX_REPORTVIEW_SORT_DESCENDING), [&] { sorted += 10; });
  EXPECT_EQ(WM_NVX_REPORTVIEW_SORT_ASCENDING, LOWORD(WM_NVX_REPORTVIEW_SORT_ASCENDING))
      << "registered numbers stay below 0x10000";
  EXPECT_TRUE(view.RunCommand(static_cast<int>(WM_NVX_REPORTVIEW_SORT_ASCENDING)));
  EXPECT_EQ(1, sorted);
}

}  // namespace
